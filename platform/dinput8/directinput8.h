// DirectInput 8: makes the keyboard device.
#pragma once

#include <memory>
#include <string>

#include "platform/dinput8/directinput_device8.h"
#include "platform/events/event_registry.h"
#include "platform/system/window.h"
#include "platform/types.h"

namespace platform {

class DirectInput8 {
  public:
    // Made by DirectX8::DirectInputCreate. The window and the registry must
    // outlive this object and every device it makes. The keyboard hears the
    // window's keys, or those of `keys` (a source between the window's pump
    // and the keyboard), which must outlive it too.
    DirectInput8(Window& window, EventRegistry& events) : DirectInput8(window, window, events) {}
    DirectInput8(Window& window, KeySource& keys, EventRegistry& events);

    // Set-up: GUID_SYSKEYBOARD gives a keyboard device hearing the window's
    // keys. Another name: DIERR_DEVICENOTREG; too many keyboards on one
    // window: E_OUTOFMEMORY. `out` is left empty on failure.
    HRESULT CreateDevice(const std::string& guid, std::unique_ptr<DirectInputDevice8>& out);

  private:
    Window& window_;
    KeySource& keys_;
    EventRegistry& events_;
};

} // namespace platform
