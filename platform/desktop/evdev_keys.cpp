#include "platform/desktop/evdev_keys.h"

#include <array>

#include "platform/system/key_codes.h"

namespace platform {

namespace {

// The last evdev code numbered as set 1 numbers it (KEY_F12).
constexpr uint32_t kLastShared = 88;

// The evdev codes of linux/input-event-codes.h above the shared range.
constexpr std::array<EvdevKey, 49> kExtended = {{
    {89, DIK_ABNT_C1},       // KEY_RO
    {92, DIK_CONVERT},       // KEY_HENKAN
    {93, DIK_KANA},          // KEY_KATAKANAHIRAGANA
    {94, DIK_NOCONVERT},     // KEY_MUHENKAN
    {96, DIK_NUMPADENTER},   // KEY_KPENTER
    {97, DIK_RCONTROL},      // KEY_RIGHTCTRL
    {98, DIK_DIVIDE},        // KEY_KPSLASH
    {99, DIK_SYSRQ},         // KEY_SYSRQ
    {100, DIK_RMENU},        // KEY_RIGHTALT
    {102, DIK_HOME},         // KEY_HOME
    {103, DIK_UP},           // KEY_UP
    {104, DIK_PRIOR},        // KEY_PAGEUP
    {105, DIK_LEFT},         // KEY_LEFT
    {106, DIK_RIGHT},        // KEY_RIGHT
    {107, DIK_END},          // KEY_END
    {108, DIK_DOWN},         // KEY_DOWN
    {109, DIK_NEXT},         // KEY_PAGEDOWN
    {110, DIK_INSERT},       // KEY_INSERT
    {111, DIK_DELETE},       // KEY_DELETE
    {113, DIK_MUTE},         // KEY_MUTE
    {114, DIK_VOLUMEDOWN},   // KEY_VOLUMEDOWN
    {115, DIK_VOLUMEUP},     // KEY_VOLUMEUP
    {116, DIK_POWER},        // KEY_POWER
    {117, DIK_NUMPADEQUALS}, // KEY_KPEQUAL
    {119, DIK_PAUSE},        // KEY_PAUSE
    {121, DIK_NUMPADCOMMA},  // KEY_KPCOMMA
    {124, DIK_YEN},          // KEY_YEN
    {125, DIK_LWIN},         // KEY_LEFTMETA
    {126, DIK_RWIN},         // KEY_RIGHTMETA
    {127, DIK_APPS},         // KEY_COMPOSE
    {128, DIK_WEBSTOP},      // KEY_STOP
    {140, DIK_CALCULATOR},   // KEY_CALC
    {142, DIK_SLEEP},        // KEY_SLEEP
    {155, DIK_MAIL},         // KEY_MAIL
    {156, DIK_WEBFAVORITES}, // KEY_BOOKMARKS
    {157, DIK_MYCOMPUTER},   // KEY_COMPUTER
    {158, DIK_WEBBACK},      // KEY_BACK
    {159, DIK_WEBFORWARD},   // KEY_FORWARD
    {163, DIK_NEXTTRACK},    // KEY_NEXTSONG
    {164, DIK_PLAYPAUSE},    // KEY_PLAYPAUSE
    {165, DIK_PREVTRACK},    // KEY_PREVIOUSSONG
    {166, DIK_MEDIASTOP},    // KEY_STOPCD
    {172, DIK_WEBHOME},      // KEY_HOMEPAGE
    {173, DIK_WEBREFRESH},   // KEY_REFRESH
    {183, DIK_F13},          // KEY_F13
    {184, DIK_F14},          // KEY_F14
    {185, DIK_F15},          // KEY_F15
    {217, DIK_WEBSEARCH},    // KEY_SEARCH
    {226, DIK_MEDIASELECT},  // KEY_MEDIA
}};

} // namespace

// The table above.
std::span<const EvdevKey> ExtendedEvdevKeys() {
    return kExtended;
}

// The shared range as it is (but for 84 and 85, no keys in set 1), the rest
// from the table.
uint8_t KeyCodeOfEvdev(uint32_t evdev) {
    if (evdev >= 1 && evdev <= kLastShared) {
        return evdev == 84 || evdev == 85 ? 0 : static_cast<uint8_t>(evdev);
    }
    for (const EvdevKey& row : kExtended) {
        if (row.evdev == evdev) {
            return row.key;
        }
    }
    return 0;
}

} // namespace platform
