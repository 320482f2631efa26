// Which set-1 key code each key of a Wayland keyboard is, from the keymap
// the compositor sends. A keyboard whose keymap names its keys by position
// (the evdev key names every real keyboard's keymap uses: <AC03> at 40 is
// the key right of S) is mapped by position, evdev code to set-1 code
// (platform/desktop/evdev_keys.h), whatever the layout. A virtual keyboard's keymap (wtype's,
// say) numbers its keys as it likes and only says what each one types: each
// key is then the key that types the same on a US keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct xkb_context;

namespace platform {

class KeyboardMap {
  public:
    KeyboardMap();
    ~KeyboardMap();
    KeyboardMap(const KeyboardMap&) = delete;
    KeyboardMap& operator=(const KeyboardMap&) = delete;

    // Called with the keymap's text. False with `error` when it cannot be
    // read; the map is then by position.
    bool Load(const char* text, std::string& error);

    // The set-1 code of a key event's evdev code, or 0 for a key not mapped.
    uint8_t CodeOf(uint32_t evdev) const;

    // Whether the keymap named its keys by position.
    bool ByPosition() const { return byPosition_; }

  private:
    xkb_context* context_ = nullptr;
    bool byPosition_ = true;
    std::array<uint8_t, 256> byKey_{}; // per evdev code, when not by position
};

// The set-1 code of the key that types `keysym` unshifted on a US keyboard,
// or 0.
uint8_t UsKeyOfKeysym(uint32_t keysym);

} // namespace platform
