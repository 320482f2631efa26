// What the window's message pump tells a keyboard device. The window hands it
// every key event of its own, while it has the keyboard focus.
#pragma once

#include <cstdint>

namespace platform {

class KeyListener {
  public:
    virtual ~KeyListener() = default;

    // Called by Window::PumpMessages for a key pressed (`down`) or released in
    // the window. `scancode` is SDL's scan code (the key's physical place).
    // Auto-repeats are not passed on. May signal events.
    virtual void KeyChanged(int32_t scancode, bool down) = 0;

    // Called by Window::PumpMessages when the window loses the keyboard focus:
    // every key counts as released from then on. May signal events.
    virtual void FocusLost() = 0;
};

} // namespace platform
