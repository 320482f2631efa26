// The map from SDL's scan codes (USB HID usages) to the set-1 key codes the
// platform contract reports (platform/system/key_codes.h).
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// One row of the map: an SDL_Scancode value and its key code.
struct ScancodeKey {
    int32_t scancode;
    uint8_t key;
};

// The whole map, one row per SDL scan code that a PC keyboard can produce.
std::span<const ScancodeKey> KeyMap();

// Called by the window's message pump for each key event. The key code of an
// SDL scan code, or 0 for a key the map does not know.
uint8_t KeyCodeOf(int32_t scancode);

} // namespace platform
