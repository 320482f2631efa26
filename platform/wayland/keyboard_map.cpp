#include "platform/wayland/keyboard_map.h"

#include <xkbcommon/xkbcommon.h>

#include <cctype>
#include <string_view>

#include "platform/desktop/evdev_keys.h"
#include "platform/system/key_codes.h"

namespace platform {

namespace {

// xkb key codes are evdev codes plus 8.
constexpr uint32_t kXkbOffset = 8;

// A key the evdev key names put at a known place: D's.
constexpr const char* kProbeName = "AC03";
constexpr uint32_t kProbeEvdev = 32;

// The US keyboard's rows of characters, each from its first set-1 code.
struct Row {
    uint8_t first;
    std::string_view keys;
};
constexpr Row kUsRows[] = {
    {DIK_1, "1234567890-="},         {DIK_Q, "qwertyuiop[]"}, {DIK_A, "asdfghjkl;'`"},
    {DIK_BACKSLASH, "\\zxcvbnm,./"}, {DIK_SPACE, " "},
};

// The keys that type no character, by their keysyms.
struct Named {
    uint32_t keysym;
    uint8_t key;
};
constexpr Named kNamed[] = {
    {XKB_KEY_Escape, DIK_ESCAPE},
    {XKB_KEY_BackSpace, DIK_BACK},
    {XKB_KEY_Tab, DIK_TAB},
    {XKB_KEY_Return, DIK_RETURN},
    {XKB_KEY_KP_Enter, DIK_NUMPADENTER},
    {XKB_KEY_F11, DIK_F11},
    {XKB_KEY_F12, DIK_F12},
    {XKB_KEY_Control_L, DIK_LCONTROL},
    {XKB_KEY_Control_R, DIK_RCONTROL},
    {XKB_KEY_Shift_L, DIK_LSHIFT},
    {XKB_KEY_Shift_R, DIK_RSHIFT},
    {XKB_KEY_Alt_L, DIK_LMENU},
    {XKB_KEY_Alt_R, DIK_RMENU},
    {XKB_KEY_Up, DIK_UP},
    {XKB_KEY_Down, DIK_DOWN},
    {XKB_KEY_Left, DIK_LEFT},
    {XKB_KEY_Right, DIK_RIGHT},
};

} // namespace

// A character by its row and column, a function key by its number, a named
// key from the list.
uint8_t UsKeyOfKeysym(uint32_t keysym) {
    if (keysym < 0x80) {
        const char typed = static_cast<char>(std::tolower(static_cast<int>(keysym)));
        for (const Row& row : kUsRows) {
            const size_t at = row.keys.find(typed);
            if (at != std::string_view::npos) {
                return static_cast<uint8_t>(row.first + at);
            }
        }
        return 0;
    }
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F10) { // numbered in a row in both
        return static_cast<uint8_t>(DIK_F1 + (keysym - XKB_KEY_F1));
    }
    for (const Named& named : kNamed) {
        if (named.keysym == keysym) {
            return named.key;
        }
    }
    return 0;
}

// The xkb context the keymaps are compiled in (checked by Load).
KeyboardMap::KeyboardMap() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

// Lets the xkb context go.
KeyboardMap::~KeyboardMap() {
    if (context_ != nullptr) {
        xkb_context_unref(context_);
    }
}

// Compiles the keymap; by position when it puts D's name where evdev does,
// else each key by what it types.
bool KeyboardMap::Load(const char* text, std::string& error) {
    byPosition_ = true;
    if (context_ == nullptr) {
        error = "xkb_context_new failed";
        return false;
    }
    xkb_keymap* keymap = xkb_keymap_new_from_string(context_, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        error = "the keyboard's keymap could not be compiled";
        return false;
    }
    if (xkb_keymap_key_by_name(keymap, kProbeName) != kProbeEvdev + kXkbOffset) {
        byPosition_ = false;
        byKey_.fill(0);
        for (uint32_t evdev = 0; evdev < byKey_.size(); ++evdev) {
            const xkb_keysym_t* syms = nullptr;
            const int count =
                xkb_keymap_key_get_syms_by_level(keymap, evdev + kXkbOffset, 0, 0, &syms);
            byKey_[evdev] = count > 0 ? UsKeyOfKeysym(syms[0]) : 0;
        }
    }
    xkb_keymap_unref(keymap);
    return true;
}

// By position, or from the table Load made.
uint8_t KeyboardMap::CodeOf(uint32_t evdev) const {
    if (byPosition_) {
        return KeyCodeOfEvdev(evdev);
    }
    return evdev < byKey_.size() ? byKey_[evdev] : 0;
}

} // namespace platform
