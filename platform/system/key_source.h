// Where a keyboard device hears keys from: the window's message pump.
#pragma once

#include "platform/system/key_listener.h"

namespace platform {

class KeySource {
  public:
    virtual ~KeySource() = default;

    // Called by DirectInput8::CreateDevice. From then on the pump calls
    // `listener` for every key event. False when no more listeners fit
    // (Window::kMaxKeyListeners) or `listener` is null.
    virtual bool AddKeyListener(KeyListener* listener) = 0;

    // Called by a keyboard device's destructor; unknown listeners: nothing.
    virtual void RemoveKeyListener(KeyListener* listener) = 0;
};

} // namespace platform
