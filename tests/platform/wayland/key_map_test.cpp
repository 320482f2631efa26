// The Wayland keyboard's map to set-1 codes: evdev codes by position, and a
// virtual keyboard's own numbering by what its keys type.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/desktop/evdev_keys.h"
#include "platform/system/key_codes.h"
#include "platform/wayland/keyboard_map.h"

namespace platform {
namespace {

// evdev codes from linux/input-event-codes.h and the set-1 codes they are.
struct EvdevCase {
    uint32_t evdev;
    uint8_t key;
};
constexpr EvdevCase kEvdevCases[] = {
    {1, DIK_ESCAPE},
    {17, DIK_W},
    {30, DIK_A},
    {32, DIK_D},
    {57, DIK_SPACE},
    {88, DIK_F12},
    {96, DIK_NUMPADENTER},
    {97, DIK_RCONTROL},
    {100, DIK_RMENU},
    {103, DIK_UP},
    {105, DIK_LEFT},
    {106, DIK_RIGHT},
    {108, DIK_DOWN},
    {111, DIK_DELETE},
    {125, DIK_LWIN},
    {84, 0},
    {85, 0},
    {0, 0},
    {240, 0},
};

// The table's cases, the shared range and the extended keys.
TEST(EvdevKeys, EachCodeIsItsSetOneKeyByPosition) {
    for (const EvdevCase& c : kEvdevCases) {
        EXPECT_EQ(KeyCodeOfEvdev(c.evdev), c.key) << "evdev " << c.evdev;
    }
}

// Every set-1 key comes from one evdev code at most.
TEST(EvdevKeys, NoTwoCodesAreOneKey) {
    std::set<uint8_t> seen;
    for (uint32_t evdev = 0; evdev < 256; ++evdev) {
        const uint8_t key = KeyCodeOfEvdev(evdev);
        if (key != 0) {
            EXPECT_TRUE(seen.insert(key).second) << "key " << int{key} << " twice";
        }
    }
    EXPECT_EQ(seen.size(), 86u + ExtendedEvdevKeys().size());
}

// A keymap of the kind wtype sends: its own key names, numbered as typed.
constexpr const char* kVirtualKeymap = R"km(xkb_keymap {
xkb_keycodes "(unnamed)" { minimum = 8; maximum = 14; <K1> = 9; <K2> = 10; <K3> = 11; <K4> = 12; <K5> = 13; <K6> = 14; };
xkb_types "(unnamed)" { include "complete" };
xkb_compatibility "(unnamed)" { include "complete" };
xkb_symbols "(unnamed)" { key <K1> {[ d ]}; key <K2> {[ W ]}; key <K3> {[ Escape ]}; key <K4> {[ udiaeresis ]}; key <K5> {[ F11 ]}; key <K6> {[ F3 ]}; };
};
)km";

// wtype's keymap: keys numbered as typed, mapped by what they type.
TEST(KeyboardMap, AVirtualKeyboardsKeysAreWhatTheyTypeOnAUsKeyboard) {
    KeyboardMap map;
    std::string error;
    ASSERT_TRUE(map.Load(kVirtualKeymap, error)) << error;
    EXPECT_FALSE(map.ByPosition());
    EXPECT_EQ(map.CodeOf(1), DIK_D);
    EXPECT_EQ(map.CodeOf(2), DIK_W);
    EXPECT_EQ(map.CodeOf(3), DIK_ESCAPE);
    EXPECT_EQ(map.CodeOf(4), 0) << "a character no US key types";
    EXPECT_EQ(map.CodeOf(5), DIK_F11);
    EXPECT_EQ(map.CodeOf(6), DIK_F3);
    EXPECT_EQ(map.CodeOf(7), 0) << "a key the keymap does not have";
}

// A keymap with D's evdev name where evdev puts it is taken by position.
TEST(KeyboardMap, AKeymapNamingItsKeysByPositionIsMappedByPosition) {
    KeyboardMap map;
    std::string error;
    const std::string evdevKeymap = std::string(kVirtualKeymap)
                                        .replace(std::string(kVirtualKeymap).find("maximum = 14;"),
                                                 13, "maximum = 40; <AC03> = 40;");
    ASSERT_TRUE(map.Load(evdevKeymap.c_str(), error)) << error;
    EXPECT_TRUE(map.ByPosition());
    EXPECT_EQ(map.CodeOf(32), DIK_D);
    EXPECT_EQ(map.CodeOf(1), DIK_ESCAPE) << "by position, whatever the key types";
}

// A keymap xkb cannot compile is refused with a reason.
TEST(KeyboardMap, AKeymapThatCannotBeCompiledIsRefusedAndLeavesKeysByPosition) {
    KeyboardMap map;
    std::string error;
    EXPECT_FALSE(map.Load("xkb_keymap { garbage", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(map.ByPosition());
    EXPECT_EQ(map.CodeOf(30), DIK_A);
}

} // namespace
} // namespace platform
