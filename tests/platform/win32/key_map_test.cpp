// Key messages' scan codes become the same set-1 codes as on every backend,
// the 0xE0 keys by the extended bit, NumLock and Pause the other way round;
// the reverse finds each key's scan code again.
#include <gtest/gtest.h>

#include "platform/system/key_codes.h"
#include "platform/win32/key_map.h"

namespace platform {
namespace {

struct KeyCase {
    uint32_t scan;
    bool extended;
    uint8_t code;
};

// The keys the game reads, and one of each kind of the rest.
constexpr KeyCase kKeys[] = {
    {0x11, false, DIK_W},          {0x1E, false, DIK_A},        {0x20, false, DIK_D},
    {0x01, false, DIK_ESCAPE},     {0x1D, false, DIK_LCONTROL}, {0x1D, true, DIK_RCONTROL},
    {0x48, true, DIK_UP},          {0x48, false, DIK_NUMPAD8},  {0x52, true, DIK_INSERT},
    {0x1C, true, DIK_NUMPADENTER}, {0x38, true, DIK_RMENU},     {0x45, true, DIK_NUMLOCK},
    {0x45, false, DIK_PAUSE},      {0x37, true, DIK_SYSRQ},     {0x5B, true, DIK_LWIN},
};

uint32_t LParam(const KeyCase& key, bool repeat) {
    return 1u | (key.scan << 16) | (key.extended ? 1u << 24 : 0u) | (repeat ? 1u << 30 : 0u);
}

TEST(Win32KeyMap, ScanCodesGiveSetOneCodes) {
    for (const KeyCase& key : kKeys) {
        EXPECT_EQ(KeyCodeOf(LParam(key, false)), key.code) << std::hex << key.scan;
        EXPECT_EQ(KeyCodeOf(LParam(key, true)), key.code) << "the repeat bit changed the code";
        const uint32_t scan = ScanCodeOf(key.code);
        EXPECT_EQ(scan & 0xFFu, key.scan) << std::hex << int{key.code};
        EXPECT_EQ((scan & 0xE000u) != 0, key.extended) << std::hex << int{key.code};
    }
}

TEST(Win32KeyMap, OnlyBitThirtyMarksARepeat) {
    EXPECT_TRUE(IsRepeat(LParam(kKeys[0], true)));
    EXPECT_FALSE(IsRepeat(LParam(kKeys[0], false)));
    EXPECT_FALSE(IsRepeat(LParam(kKeys[0], false) | (1u << 31) | (1u << 29)));
}

} // namespace
} // namespace platform
