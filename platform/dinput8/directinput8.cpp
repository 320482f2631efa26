/*
 * Builds keyboard devices over a shared window, key source and event registry, and hands one out
 * only after the key source has accepted it as a listener.
 */
#include "platform/dinput8/directinput8.h"

#include "platform/dinput8/dinput8_types.h"

namespace platform {

DirectInput8::DirectInput8(Window& window, KeySource& keys, EventRegistry& events)
    : window_(window), keys_(keys), events_(events) {}

// Makes the keyboard and hooks it to the window's message pump.
HRESULT DirectInput8::CreateDevice(const std::string& guid,
                                   std::unique_ptr<DirectInputDevice8>& out) {
    out.reset();
    if (guid != GUID_SYSKEYBOARD) {
        return DIERR_DEVICENOTREG;
    }
    auto device = std::make_unique<DirectInputDevice8>(keys_, window_, events_);
    // On refusal `device` dies at the return, so its destructor still calls RemoveKeyListener.
    if (!keys_.AddKeyListener(device.get())) {
        return E_OUTOFMEMORY;
    }
    out = std::move(device);
    return DI_OK;
}

} // namespace platform
