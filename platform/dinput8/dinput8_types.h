// The values of the old input API that the keyboard device understands.
#pragma once

#include <cstdint>

namespace platform {

// The one device name DirectInput8::CreateDevice knows.
constexpr const char* GUID_SYSKEYBOARD = "GUID_SYSKEYBOARD";

// The one property SetProperty knows: the size of the buffered-data queue.
constexpr const char* DIPROP_BUFFERSIZE = "diprop_buffersize";

// A property record holding one 32-bit value. `how` says what `object`
// names; the keyboard only takes whole-device records (how 0, object 0).
struct DIPROPDWORD {
    uint32_t how;
    uint32_t object;
    uint32_t value;
};
constexpr uint32_t DIPH_DEVICE = 0;

// SetCommonDataFormat: the 256-byte keyboard state.
constexpr int32_t DIFORMAT_KEYBOARD = 1;

// SetCooperativeLevel flags.
constexpr int32_t DISCL_EXCLUSIVE = 1;
constexpr int32_t DISCL_NONEXCLUSIVE = 2;
constexpr int32_t DISCL_FOREGROUND = 4;
constexpr int32_t DISCL_BACKGROUND = 8;
constexpr int32_t DISCL_NOWINKEY = 16;

// A held key's byte in the keyboard state; a key that is up reads 0.
constexpr uint8_t kKeyHeld = 0x80;

} // namespace platform
