// The set-1 code of a Win32 key message: the scan code from lParam's bits
// 16 to 23, with the extended bit 24 (the keys sent after 0xE0) as its top
// bit, which is where the key codes keep the 0xE0 keys. NumLock and Pause
// are the two the hardware sends the other way round: NumLock comes
// extended, Pause not.
#pragma once

#include <cstdint>

namespace platform {

// The key code for a WM_KEYDOWN / WM_KEYUP / WM_SYSKEYDOWN / WM_SYSKEYUP
// lParam; 0 for a message without a scan code (a key injected by a program
// that gave none).
uint8_t KeyCodeOf(uint32_t lParam);

// Whether the lParam of a key-down is an auto-repeat (bit 30, the key was
// already down).
inline bool IsRepeat(uint32_t lParam) {
    return (lParam & (1u << 30)) != 0;
}

// The reverse, for reading the keyboard: the scan code with 0xE0 in the high
// byte, as MapVirtualKey's MAPVK_VSC_TO_VK_EX wants it.
uint32_t ScanCodeOf(uint8_t code);

} // namespace platform
