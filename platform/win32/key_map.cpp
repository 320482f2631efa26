#include "platform/win32/key_map.h"

#include "platform/system/key_codes.h"

namespace platform {

namespace {

constexpr uint32_t kExtended = 1u << 24;
constexpr uint8_t kNumLockScan = 0x45;

} // namespace

// The scan code with the extended bit on top; NumLock and Pause swapped.
uint8_t KeyCodeOf(uint32_t lParam) {
    const auto scan = static_cast<uint8_t>((lParam >> 16) & 0x7Fu);
    const bool extended = (lParam & kExtended) != 0;
    if (scan == kNumLockScan) {
        return extended ? DIK_NUMLOCK : DIK_PAUSE;
    }
    return static_cast<uint8_t>(scan | (extended ? 0x80u : 0u));
}

// The key code's scan code, 0xE0 in the high byte for the extended keys.
uint32_t ScanCodeOf(uint8_t code) {
    if (code == DIK_NUMLOCK) {
        return 0xE000u | kNumLockScan;
    }
    if (code == DIK_PAUSE) {
        return kNumLockScan;
    }
    return (code & 0x80u) != 0 ? (0xE000u | (code & 0x7Fu)) : code;
}

} // namespace platform
