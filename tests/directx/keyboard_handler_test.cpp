/*
 * Follows key changes from the null window to the world's KeyDown table. PushKey only hands the
 * change to the window; PumpMessages then leads to the sink, whose callback runs the game's
 * handler, and that reads the device and copies its state into the table. Some tests call the
 * handler directly to choose the handle or repeat a notification without a new key.
 */
#include "game_setup.h"
#include "platform/system/key_codes.h"

#include <gtest/gtest.h>

using namespace game;

using testing_support::GameSetupTest;

namespace {

class KeyboardHandlerTest : public GameSetupTest {
  protected:
    void SetUp() override {
        GameSetupTest::SetUp();
        SetUpGame();
    }
};

} // namespace

TEST_F(KeyboardHandlerTest, AKeyReachesKeyDownThroughThePump) {
    PushKey(DIK_D, true);
    EXPECT_FALSE(world->KeyDown[DIK_D]) << "not before the pump";
    window->PumpMessages();
    EXPECT_TRUE(world->KeyDown[DIK_D]);
    EXPECT_EQ(sink.calls, 1);
    PushKey(DIK_W, true);
    PushKey(DIK_D, false);
    window->PumpMessages();
    EXPECT_TRUE(world->KeyDown[DIK_W]);
    EXPECT_FALSE(world->KeyDown[DIK_D]);
}

TEST_F(KeyboardHandlerTest, ANotificationForAnotherHandleChangesNothing) {
    PushKey(DIK_A, true);
    window->PumpMessages();
    // The entry is cleared by hand while the device still holds A down, so any read by the handler
    // would set it again and show up.
    world->KeyDown[DIK_A] = false;
    DirectXEvent8_DXCallback(dx, *world, dx.EventHandle + 1, system, window.get(), "stickgame");
    EXPECT_FALSE(world->KeyDown[DIK_A]);
    DirectXEvent8_DXCallback(dx, *world, dx.EventHandle, system, window.get(), "stickgame");
    EXPECT_TRUE(world->KeyDown[DIK_A]);
}

// 0x81 and 0xFF have the top bit set yet count as up, so the copy compares the whole byte and does
// not mask it. Entry 5 starts true to prove that a zero byte clears it.
TEST(CopyKeyState, OnlyExactly0x80CountsAsHeld) {
    auto world = std::make_unique<World>();
    world->KeyDown[5] = true;
    uint8_t state[256] = {};
    const struct {
        int code;
        uint8_t byte;
        bool held;
    } cases[] = {{17, 0x80, true}, {30, 0x81, false}, {32, 0xFF, false},
                 {1, 0x7F, false}, {255, 0x80, true}, {5, 0x00, false}};
    for (const auto& c : cases) {
        state[c.code] = c.byte;
    }
    CopyKeyState(*world, state);
    for (const auto& c : cases) {
        EXPECT_EQ(world->KeyDown[c.code], c.held) << c.code;
    }
}

TEST_F(KeyboardHandlerTest, AFailedReadShowsItsHappenedOnceAndKeepsTheTable) {
    PushKey(DIK_W, true);
    window->PumpMessages();
    ASSERT_TRUE(world->KeyDown[DIK_W]);
    dx.DIDevice->LoseInput(); // signals once; the read in the handler fails
    window->PumpMessages();
    EXPECT_EQ(system.MessagesShown(), 1);
    EXPECT_EQ(system.LastMessageText(), "its happened");
    EXPECT_EQ(system.LastMessageTitle(), "stickgame");
    EXPECT_EQ(system.LastMessageOwner(), window.get());
    EXPECT_TRUE(world->KeyDown[DIK_W]) << "the table is unchanged";

    DirectXEvent8_DXCallback(dx, *world, dx.EventHandle, system, window.get(), "stickgame");
    EXPECT_EQ(system.MessagesShown(), 2) << "once per failing notification";
    EXPECT_TRUE(world->KeyDown[DIK_W]);

    // The device must be acquired again before the key goes up, or the next read would fail like
    // the two before and leave W held.
    ASSERT_EQ(dx.DIDevice->Acquire(), 0);
    PushKey(DIK_W, false);
    window->PumpMessages();
    EXPECT_FALSE(world->KeyDown[DIK_W]) << "reading again once re-acquired";
    EXPECT_EQ(system.MessagesShown(), 2);
}
