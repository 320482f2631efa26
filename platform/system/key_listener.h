// What a window's message pump tells a keyboard device. The window hands it
// every key event of its own, while it has the keyboard focus.
#pragma once

#include <cstdint>

#include "platform/system/clock.h"

namespace platform {

// One key going down or up. `code` is the key's place on the keyboard as a
// PC set-1 scan code (key_codes.h), whatever the backend's own numbering;
// `time` is when the key changed, on the backend's clock.
struct KeyEvent {
    uint8_t code;
    bool down;
    Clock::TimePoint time;
};

class KeyListener {
  public:
    virtual ~KeyListener() = default;

    // Called by Window::PumpMessages for a key pressed or released in the
    // window. Auto-repeats and keys without a set-1 code are not passed on.
    // May signal events.
    virtual void KeyChanged(const KeyEvent& event) = 0;

    // Called by Window::PumpMessages when the window loses the keyboard focus
    // at `time`: every key counts as released from then on. May signal events.
    virtual void FocusLost(Clock::TimePoint time) = 0;
};

} // namespace platform
