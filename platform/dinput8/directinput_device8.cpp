#include "platform/dinput8/directinput_device8.h"

#include <cstring>

namespace platform {

namespace {

constexpr int32_t kKnownFlags =
    DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;

// Exactly one of the two bits is set.
bool OneOf(int32_t flags, int32_t first, int32_t second) {
    return ((flags & first) != 0) != ((flags & second) != 0);
}

} // namespace

DirectInputDevice8::DirectInputDevice8(KeySource& keys, const DeviceWindow& window,
                                       EventRegistry& events)
    : keys_(keys), window_(window), events_(events) {}

// Stops hearing the window's keys.
DirectInputDevice8::~DirectInputDevice8() {
    keys_.RemoveKeyListener(this);
}

// Keeps the buffer size of a whole-device record.
HRESULT DirectInputDevice8::SetProperty(const std::string& name, const DIPROPDWORD& record) {
    if (name != DIPROP_BUFFERSIZE || record.how != DIPH_DEVICE || record.object != 0) {
        return DIERR_INVALIDPARAM;
    }
    bufferSize_ = record.value;
    return DI_OK;
}

// Accepts the keyboard's data format.
HRESULT DirectInputDevice8::SetCommonDataFormat(int32_t format) {
    if (format != DIFORMAT_KEYBOARD) {
        return DIERR_INVALIDPARAM;
    }
    formatSet_ = true;
    return DI_OK;
}

// Checks and keeps the cooperative level.
HRESULT DirectInputDevice8::SetCooperativeLevel(DeviceWindow* window, int32_t flags) {
    const bool ownWindow = window != nullptr && window == &window_;
    const bool exclusiveBackground =
        (flags & DISCL_EXCLUSIVE) != 0 && (flags & DISCL_BACKGROUND) != 0;
    if (!ownWindow || (flags & ~kKnownFlags) != 0 ||
        !OneOf(flags, DISCL_EXCLUSIVE, DISCL_NONEXCLUSIVE) ||
        !OneOf(flags, DISCL_FOREGROUND, DISCL_BACKGROUND) || exclusiveBackground) {
        return DIERR_INVALIDPARAM;
    }
    cooperativeFlags_ = flags;
    return DI_OK;
}

// Keeps the handle to signal.
HRESULT DirectInputDevice8::SetEventNotification(int32_t handle) {
    if (handle != 0 && !events_.Known(handle)) {
        return DIERR_INVALIDPARAM;
    }
    eventHandle_ = handle;
    return DI_OK;
}

// Starts delivering once the data format is known.
HRESULT DirectInputDevice8::Acquire() {
    if (!formatSet_) {
        return DIERR_INVALIDPARAM;
    }
    acquired_ = true;
    lost_ = false;
    return DI_OK;
}

HRESULT DirectInputDevice8::Unacquire() {
    acquired_ = false;
    return DI_OK;
}

// Copies the key state out.
HRESULT DirectInputDevice8::GetDeviceStateKeyboard(uint8_t (&state)[256]) {
    if (lost_) {
        return DIERR_INPUTLOST;
    }
    if (!acquired_) {
        return DIERR_NOTACQUIRED;
    }
    std::memcpy(state, state_, sizeof state_);
    return DI_OK;
}

void DirectInputDevice8::LoseInput() {
    acquired_ = false;
    lost_ = true;
    events_.Signal(eventHandle_);
}

// Records a key going down or up; signals only a real change.
void DirectInputDevice8::KeyChanged(const KeyEvent& event) {
    const uint8_t byte = event.down ? kKeyHeld : 0;
    if (event.code == 0 || state_[event.code] == byte) {
        return;
    }
    state_[event.code] = byte;
    Changed();
}

// Lets go of every held key, with one signal if any was held.
void DirectInputDevice8::FocusLost(Clock::TimePoint /*time*/) {
    bool anyHeld = false;
    for (uint8_t& key : state_) {
        anyHeld = anyHeld || key != 0;
        key = 0;
    }
    if (anyHeld) {
        Changed();
    }
}

// The state changed: tell the event's sink, if delivering.
void DirectInputDevice8::Changed() {
    if (acquired_) {
        events_.Signal(eventHandle_);
    }
}

} // namespace platform
