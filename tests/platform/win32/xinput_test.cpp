// XInput's gamepad readings become the core's controller changes: the d-pad's
// left and right and the A button as buttons, the left stick's x as -1 to 1,
// nothing for what the game does not read.
#include <gtest/gtest.h>

#include "platform/win32/xinput_pads.h"

namespace platform {
namespace {

using Button = ControllerKeys::Button;

XINPUT_GAMEPAD Pad(WORD buttons, SHORT x = 0) {
    XINPUT_GAMEPAD pad{};
    pad.wButtons = buttons;
    pad.sThumbLX = x;
    return pad;
}

TEST(XInputPads, ReadingsBecomeButtonsAndTheStick) {
    PadChanges out;
    CompareGamepads(2, Pad(0), Pad(XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_A), out);
    ASSERT_EQ(out.count, 2u);
    EXPECT_EQ(out.items[0].button, Button::kDpadLeft);
    EXPECT_TRUE(out.items[0].down);
    EXPECT_EQ(out.items[0].slot, 2);
    EXPECT_EQ(out.items[1].button, Button::kSouth);

    out = PadChanges{};
    CompareGamepads(0, Pad(XINPUT_GAMEPAD_A), Pad(XINPUT_GAMEPAD_DPAD_RIGHT, -32768), out);
    ASSERT_EQ(out.count, 3u);
    EXPECT_EQ(out.items[0].button, Button::kDpadRight);
    EXPECT_TRUE(out.items[0].down);
    EXPECT_EQ(out.items[1].button, Button::kSouth);
    EXPECT_FALSE(out.items[1].down);
    EXPECT_EQ(out.items[2].kind, PadChange::Kind::kStick);
    EXPECT_EQ(out.items[2].x, -1.0f);

    out = PadChanges{};
    CompareGamepads(0, Pad(0, 100), Pad(XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_DPAD_UP, 100), out);
    EXPECT_EQ(out.count, 0u) << "buttons the game does not read";
}

// Without a pad (Wine has none here) every slot reads as not connected, and
// a probe finds nothing to feed.
TEST(XInputPads, NoPadIsNoChange) {
    XInputPads pads;
    std::string error;
    ASSERT_TRUE(pads.Load(error)) << error;
    PadChanges out;
    pads.Probe(out);
    EXPECT_EQ(out.count, 0u);
    EXPECT_FALSE(pads.AnyConnected());
}

} // namespace
} // namespace platform
