// The page's key table (web/keyboard.js) gives every key the set-1 code the
// desktop keyboard gives the same key: each SDL scan code of the desktop map
// is paired here with the DOM code naming the same key position.
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/sdl/key_map.h"

namespace {

// One pairing of a desktop key with a page key. Neither side is unique: SDL_SCANCODE_LGUI stands
// with both MetaLeft and OSLeft, and Backslash stands with both SDL_SCANCODE_BACKSLASH and
// SDL_SCANCODE_NONUSHASH. Lookups by scan code therefore have to go through all rows.
struct SamePlace {
    int32_t scancode;
    // Points at a string literal; the tests compare it by content, through std::string.
    const char* domCode;
};

// SDL scan codes (USB HID usages) and the DOM codes of the same places.
constexpr SamePlace kPlaces[] = {
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_1, "Digit1"},
    {SDL_SCANCODE_2, "Digit2"},
    {SDL_SCANCODE_3, "Digit3"},
    {SDL_SCANCODE_4, "Digit4"},
    {SDL_SCANCODE_5, "Digit5"},
    {SDL_SCANCODE_6, "Digit6"},
    {SDL_SCANCODE_7, "Digit7"},
    {SDL_SCANCODE_8, "Digit8"},
    {SDL_SCANCODE_9, "Digit9"},
    {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_Q, "KeyQ"},
    {SDL_SCANCODE_W, "KeyW"},
    {SDL_SCANCODE_E, "KeyE"},
    {SDL_SCANCODE_R, "KeyR"},
    {SDL_SCANCODE_T, "KeyT"},
    {SDL_SCANCODE_Y, "KeyY"},
    {SDL_SCANCODE_U, "KeyU"},
    {SDL_SCANCODE_I, "KeyI"},
    {SDL_SCANCODE_O, "KeyO"},
    {SDL_SCANCODE_P, "KeyP"},
    {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_LCTRL, "ControlLeft"},
    {SDL_SCANCODE_A, "KeyA"},
    {SDL_SCANCODE_S, "KeyS"},
    {SDL_SCANCODE_D, "KeyD"},
    {SDL_SCANCODE_F, "KeyF"},
    {SDL_SCANCODE_G, "KeyG"},
    {SDL_SCANCODE_H, "KeyH"},
    {SDL_SCANCODE_J, "KeyJ"},
    {SDL_SCANCODE_K, "KeyK"},
    {SDL_SCANCODE_L, "KeyL"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_LSHIFT, "ShiftLeft"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_NONUSHASH, "Backslash"},
    {SDL_SCANCODE_Z, "KeyZ"},
    {SDL_SCANCODE_X, "KeyX"},
    {SDL_SCANCODE_C, "KeyC"},
    {SDL_SCANCODE_V, "KeyV"},
    {SDL_SCANCODE_B, "KeyB"},
    {SDL_SCANCODE_N, "KeyN"},
    {SDL_SCANCODE_M, "KeyM"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_RSHIFT, "ShiftRight"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"},
    {SDL_SCANCODE_LALT, "AltLeft"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_KP_7, "Numpad7"},
    {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"},
    {SDL_SCANCODE_KP_4, "Numpad4"},
    {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},
    {SDL_SCANCODE_KP_1, "Numpad1"},
    {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"},
    {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
    {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_F13, "F13"},
    {SDL_SCANCODE_F14, "F14"},
    {SDL_SCANCODE_F15, "F15"},
    {SDL_SCANCODE_INTERNATIONAL2, "KanaMode"},
    {SDL_SCANCODE_INTERNATIONAL1, "IntlRo"},
    {SDL_SCANCODE_INTERNATIONAL4, "Convert"},
    {SDL_SCANCODE_INTERNATIONAL5, "NonConvert"},
    {SDL_SCANCODE_INTERNATIONAL3, "IntlYen"},
    {SDL_SCANCODE_KP_EQUALS, "NumpadEqual"},
    {SDL_SCANCODE_AUDIOPREV, "MediaTrackPrevious"},
    {SDL_SCANCODE_AUDIONEXT, "MediaTrackNext"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
    {SDL_SCANCODE_RCTRL, "ControlRight"},
    {SDL_SCANCODE_AUDIOMUTE, "AudioVolumeMute"},
    {SDL_SCANCODE_CALCULATOR, "LaunchApp2"},
    {SDL_SCANCODE_AUDIOPLAY, "MediaPlayPause"},
    {SDL_SCANCODE_AUDIOSTOP, "MediaStop"},
    {SDL_SCANCODE_VOLUMEDOWN, "AudioVolumeDown"},
    {SDL_SCANCODE_VOLUMEUP, "AudioVolumeUp"},
    {SDL_SCANCODE_AC_HOME, "BrowserHome"},
    {SDL_SCANCODE_KP_COMMA, "NumpadComma"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {SDL_SCANCODE_RALT, "AltRight"},
    {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_LGUI, "MetaLeft"},
    {SDL_SCANCODE_LGUI, "OSLeft"},
    {SDL_SCANCODE_RGUI, "MetaRight"},
    {SDL_SCANCODE_RGUI, "OSRight"},
    {SDL_SCANCODE_APPLICATION, "ContextMenu"},
    {SDL_SCANCODE_POWER, "Power"},
    {SDL_SCANCODE_SLEEP, "Sleep"},
    {SDL_SCANCODE_AC_SEARCH, "BrowserSearch"},
    {SDL_SCANCODE_AC_BOOKMARKS, "BrowserFavorites"},
    {SDL_SCANCODE_AC_REFRESH, "BrowserRefresh"},
    {SDL_SCANCODE_AC_STOP, "BrowserStop"},
    {SDL_SCANCODE_AC_FORWARD, "BrowserForward"},
    {SDL_SCANCODE_AC_BACK, "BrowserBack"},
    {SDL_SCANCODE_COMPUTER, "LaunchApp1"},
    {SDL_SCANCODE_MAIL, "LaunchMail"},
    {SDL_SCANCODE_MEDIASELECT, "MediaSelect"},
};

// The page's table: "Code: 0xNN," rows of keyboard.js.
std::map<std::string, int> PageTable() {
    // KEYBOARD_JS is a path set by the build. If the file cannot be opened, the text stays empty
    // and so does the table, which the size check in the first test reports.
    std::ifstream in(KEYBOARD_JS);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // The leading newline allows one row per line, and a match ends at its comma, leaving the next
    // newline for the next row. Only unquoted names with exactly two hex digits and a comma count,
    // so a change to the layout of keyboard.js may need a change here. A line reading KeyW: 0x11,
    // gives the name KeyW and the digits 11.
    const std::regex row(R"(\n\s*([A-Za-z0-9]+): 0x([0-9a-fA-F]{2}),)");
    std::map<std::string, int> table;
    // The iterator refers to both the text and the regex without copying them, so both are named
    // locals that outlive the loop.
    for (auto it = std::sregex_iterator(source.begin(), source.end(), row);
         it != std::sregex_iterator(); ++it) {
        // Base 16 turns the digits 11 into 17, and two digits cannot exceed 255. If a name occurs
        // twice the later row wins, as it does in a JavaScript object literal.
        table[(*it)[1].str()] = std::stoi((*it)[2].str(), nullptr, 16);
    }
    return table;
}

// Goes from the desktop map through kPlaces to the page. A key added to the desktop map needs a
// row in kPlaces and an entry in the page's table, or this test fails.
TEST(PageKeyTable, EveryDesktopKeyHasItsCodeInThePage) {
    const std::map<std::string, int> page = PageTable();
    // Guards against a table that was not found or no longer matches the row pattern; one clear
    // failure here replaces a separate one for the first key looked up.
    ASSERT_GT(page.size(), 100u);
    for (const platform::ScancodeKey& row : platform::KeyMap()) {
        bool placed = false;
        // No break after a match: a scan code with two DOM names, such as the left GUI key, must
        // have both in the page, each with the same code.
        for (const SamePlace& place : kPlaces) {
            if (place.scancode != row.scancode) {
                continue;
            }
            placed = true;
            const auto found = page.find(place.domCode);
            // Has to be an ASSERT, since the next line dereferences the iterator and end() must
            // not be dereferenced.
            ASSERT_NE(found, page.end()) << place.domCode << " is not in the page's table";
            EXPECT_EQ(found->second, row.key) << place.domCode;
        }
        // Catches a desktop key that kPlaces does not list; without this flag the inner loop would
        // skip such a key silently.
        EXPECT_TRUE(placed) << "SDL scan code " << row.scancode << " has no DOM code here";
    }
}

// The opposite direction: each name in the page's table must occur in kPlaces. Only names are
// looked up here, as the test above compares the codes.
TEST(PageKeyTable, ThePageHasNoKeyTheDesktopLacks) {
    // The returned map is bound directly by the range-for, so it lives until the loop ends and the
    // references into it stay valid.
    for (const auto& [domCode, key] : PageTable()) {
        bool known = false;
        for (const SamePlace& place : kPlaces) {
            // Once known is true the comparison is skipped, so a later row cannot reset it.
            known = known || domCode == place.domCode;
        }
        EXPECT_TRUE(known) << domCode;
    }
}

} // namespace
