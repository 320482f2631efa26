// The map from the Linux evdev key codes a Wayland keyboard reports (and an
// X server's key codes less 8) to the set-1 key codes of the platform
// contract (platform/system/key_codes.h).
// Both number key positions, not characters, so the map holds on any layout:
// evdev codes 1 to 88 are the set-1 codes themselves; the extended keys have
// codes of their own.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// One row of the map beyond the shared range.
struct EvdevKey {
    uint32_t evdev;
    uint8_t key;
};

// The extended keys, one row per evdev code a PC keyboard can produce above
// the shared range.
std::span<const EvdevKey> ExtendedEvdevKeys();

// Called by the window's keyboard listener for each key event. The key code
// of an evdev code, or 0 for a key the map does not know.
uint8_t KeyCodeOfEvdev(uint32_t evdev);

} // namespace platform
