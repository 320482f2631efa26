#include <SDL_scancode.h>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "platform/sdl/key_map.h"
#include "platform/system/key_codes.h"

namespace platform {
namespace {

struct KeyCase {
    SDL_Scancode scancode;
    uint8_t key;
};

class KeyMapCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapCases, MapsThePhysicalKey) {
    EXPECT_EQ(KeyCodeOf(GetParam().scancode), GetParam().key);
}

// The game's keys, a few keys that send extended (0xE0-prefixed) codes, and
// keys that share a cap or a neighbour with them.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapCases,
    ::testing::Values(KeyCase{SDL_SCANCODE_W, 17}, KeyCase{SDL_SCANCODE_A, 30},
                      KeyCase{SDL_SCANCODE_D, 32}, KeyCase{SDL_SCANCODE_ESCAPE, 1},
                      KeyCase{SDL_SCANCODE_1, 2}, KeyCase{SDL_SCANCODE_0, 11},
                      KeyCase{SDL_SCANCODE_SPACE, 57}, KeyCase{SDL_SCANCODE_F12, 0x58},
                      KeyCase{SDL_SCANCODE_UP, 200}, KeyCase{SDL_SCANCODE_LEFT, 203},
                      KeyCase{SDL_SCANCODE_RIGHT, 205}, KeyCase{SDL_SCANCODE_DOWN, 208},
                      KeyCase{SDL_SCANCODE_LCTRL, 0x1D}, KeyCase{SDL_SCANCODE_RCTRL, 157},
                      KeyCase{SDL_SCANCODE_RETURN, 0x1C}, KeyCase{SDL_SCANCODE_KP_ENTER, 0x9C},
                      KeyCase{SDL_SCANCODE_KP_8, 0x48}, KeyCase{SDL_SCANCODE_KP_DIVIDE, 0xB5},
                      KeyCase{SDL_SCANCODE_RALT, 0xB8}, KeyCase{SDL_SCANCODE_DELETE, 0xD3}),
    [](const auto& info) { return "Scancode" + std::to_string(info.param.scancode); });

// Two SDL scan codes share a key code only where they are the same key
// position: the ANSI backslash and the ISO key left of Enter.
TEST(KeyMap, NoTwoKeysShareACode) {
    std::map<uint8_t, int32_t> owner;
    for (const ScancodeKey& row : KeyMap()) {
        EXPECT_NE(row.key, 0) << "scan code " << row.scancode;
        const auto [it, fresh] = owner.emplace(row.key, row.scancode);
        if (!fresh) {
            const bool backslash = row.key == DIK_BACKSLASH &&
                                   it->second == SDL_SCANCODE_BACKSLASH &&
                                   row.scancode == SDL_SCANCODE_NONUSHASH;
            EXPECT_TRUE(backslash) << "scan codes " << it->second << " and " << row.scancode
                                   << " both give " << int(row.key);
        }
    }
}

TEST(KeyMap, UnknownScancodesGiveZero) {
    for (const int32_t scancode : {-1, 0, int32_t{SDL_SCANCODE_MODE}, int32_t{SDL_NUM_SCANCODES}}) {
        EXPECT_EQ(KeyCodeOf(scancode), 0) << scancode;
    }
}

} // namespace
} // namespace platform
