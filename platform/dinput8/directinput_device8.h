// The system keyboard as a DirectInput 8 device.
//
// The device keeps the state of all 256 key codes, fed by the window's message
// pump (it is a KeyListener of the window's KeySource). While acquired, every change of that
// state - a key going down or up, or every held key let go when the window
// loses the focus - signals the device's event, so the event's sink runs
// inside the pump right after the state shows the change. Auto-repeats and
// the release of a key that was not down are no change.
//
// Foreground only. The cooperative level's flags are checked as the API
// defines them and kept, but the keys are read only while the game's window
// has the keyboard focus, whatever the flags say: DISCL_BACKGROUND (read the
// keyboard while other programs are in front) cannot be done on Wayland, and
// on X11 it would mean watching what is typed into other programs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dinput8/dinput8_types.h"
#include "platform/events/event_registry.h"
#include "platform/system/device_window.h"
#include "platform/system/key_source.h"
#include "platform/types.h"

namespace platform {

class DirectInputDevice8 final : public KeyListener {
  public:
    // Made by DirectInput8::CreateDevice, which registers it with `keys`, the
    // key source of `window`. The key source, the window and the registry
    // must outlive the device.
    DirectInputDevice8(KeySource& keys, const DeviceWindow& window, EventRegistry& events);
    ~DirectInputDevice8() override;
    DirectInputDevice8(const DirectInputDevice8&) = delete;
    DirectInputDevice8& operator=(const DirectInputDevice8&) = delete;

    // Set-up: DIPROP_BUFFERSIZE with a whole-device record (how DIPH_DEVICE,
    // object 0). The size is kept; buffered data is never produced. Anything
    // else: DIERR_INVALIDPARAM.
    HRESULT SetProperty(const std::string& name, const DIPROPDWORD& record);

    // Set-up: DIFORMAT_KEYBOARD only; anything else DIERR_INVALIDPARAM.
    HRESULT SetCommonDataFormat(int32_t format);

    // Set-up: `window` must be the window whose keys this device hears, and
    // `flags` exactly one of DISCL_EXCLUSIVE / DISCL_NONEXCLUSIVE, exactly one
    // of DISCL_FOREGROUND / DISCL_BACKGROUND, optionally DISCL_NOWINKEY, and
    // nothing else; exclusive background access to a keyboard is not allowed.
    // Otherwise DIERR_INVALIDPARAM. See the note above on background access.
    HRESULT SetCooperativeLevel(DeviceWindow* window, int32_t flags);

    // Set-up: the event signalled on each change (0: none). A handle the
    // registry does not know: DIERR_INVALIDPARAM.
    HRESULT SetEventNotification(int32_t handle);

    // Starts delivering: DIERR_INVALIDPARAM before SetCommonDataFormat.
    HRESULT Acquire();

    // Stops delivering; state reads fail until the next Acquire.
    HRESULT Unacquire();

    // Called by the event's sink (or at any time on the main thread): 0x80 for
    // each held key, 0 for the others. DIERR_NOTACQUIRED when not acquired,
    // DIERR_INPUTLOST after LoseInput until acquired again.
    HRESULT GetDeviceStateKeyboard(uint8_t (&state)[256]);

    // Test hook for a keyboard taken away mid-game: the device loses its
    // acquisition and signals its event once, so the sink's state read fails
    // with DIERR_INPUTLOST.
    void LoseInput();

    // What set-up chose, for tests.
    bool Acquired() const { return acquired_; }
    int32_t CooperativeFlags() const { return cooperativeFlags_; }
    uint32_t BufferSize() const { return bufferSize_; }
    int32_t EventHandle() const { return eventHandle_; }

    // KeyListener, called by the window's message pump.
    void KeyChanged(const KeyEvent& event) override;
    void FocusLost(Clock::TimePoint time) override;

  private:
    void Changed();

    KeySource& keys_;
    const DeviceWindow& window_;
    EventRegistry& events_;
    uint8_t state_[256] = {};
    bool formatSet_ = false;
    bool acquired_ = false;
    bool lost_ = false;
    int32_t cooperativeFlags_ = 0;
    uint32_t bufferSize_ = 0;
    int32_t eventHandle_ = 0;
};

} // namespace platform
