// The main window's load handler and loop, on the null backend: keys arrive
// only through the pump, a close ends the loop after the current pump, a
// failed set-up never shows the window, and a pass allocates nothing.
#include "allocation_counter.h"
#include "app/form1.h"
#include "platform/null/null_system.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace game;

namespace {

class Form1Test : public ::testing::Test {
  protected:
    // Form1 on the null window, reading the atlas from `folder`; paced on the
    // fake clock, so each pass takes 2.5 ms of its time and no real time.
    void MakeForm(const std::string& folder = ASSETS_DIR) {
        auto window = system.MakeWindow();
        raw = window.get();
        form = std::make_unique<Form1>(system, std::move(window), folder);
    }

    void PushClose() { ASSERT_TRUE(raw->RequestClose()); }
    void PushKey(uint8_t code, bool down) { ASSERT_TRUE(raw->PressKey(code, down)); }

    platform::NullSystem system;
    platform::NullWindow* raw = nullptr;
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(Form1Test, AKeyReachesThePlayerOnlyThroughThePumpAndTheHandler) {
    MakeForm();
    World& world = form->GameWorld();
    int64_t lastPass = 0;
    form->SetPassHook([&](int64_t pass) {
        lastPass = pass;
        if (pass == 1) {
            EXPECT_EQ(world.Entities[0].X, 0.0f) << "Controlme ran before the pump saw D";
            EXPECT_TRUE(world.KeyDown[DIK_D]) << "the pump delivered it";
        }
        if (pass == 2) {
            EXPECT_EQ(world.Entities[0].X, 0.5f);
            PushClose();
        }
    });
    PushKey(DIK_D, true);
    EXPECT_FALSE(world.KeyDown[DIK_D]);
    form->Form_Load();
    EXPECT_EQ(lastPass, 3);
    EXPECT_EQ(world.Entities[0].X, 1.0f);
    EXPECT_EQ(world.Entities[0].Direction, 1);
}

// Every kind of close request (button, quit, signals) reaches the window as
// one; the SDL backend's tests show each of them does.
TEST_F(Form1Test, ACloseRequestEndsTheLoopAfterTheCurrentPump) {
    MakeForm();
    World& world = form->GameWorld();
    int64_t passes = 0;
    float yAtClose = 0;
    form->SetPassHook([&](int64_t pass) {
        passes = pass;
        if (pass == 5) {
            PushClose();
        }
        if (pass == 6) {
            yAtClose = world.Entities[0].Y;
        }
    });
    form->Form_Load();
    EXPECT_EQ(passes, 6) << "one more pass, whose pump handled the close";
    EXPECT_FALSE(world.Running);
    EXPECT_EQ(world.Entities[0].Y, 100.0f + 6 * 0.5f) << "six passes of gravity";
    EXPECT_EQ(world.Entities[0].Y, yAtClose);
    EXPECT_FALSE(raw->IsOpen());
}

TEST_F(Form1Test, AFailedSetUpNeverShowsTheWindow) {
    const auto folder = std::filesystem::temp_directory_path() / "form1_test_no_atlas";
    std::filesystem::create_directories(folder);
    MakeForm(folder.string());
    EXPECT_THROW(form->Form_Load(), GameError);
    EXPECT_FALSE(raw->Shown());
    EXPECT_EQ(form->GameWorld().EntityCount, 0) << "the level was never built";
    std::filesystem::remove_all(folder);
}

TEST_F(Form1Test, ThePlayedLoopAllocatesNothing) {
    MakeForm();
    int64_t allocations = -1;
    bool shownInPlay = false;
    form->SetPassHook([&](int64_t pass) {
        if (pass % 50 == 0) { // keys keep changing: the handler runs too
            PushKey(DIK_D, pass % 100 == 0);
            PushKey(DIK_W, pass % 150 == 0);
        }
        if (pass == 100) {
            AllocationCounter::Start();
        }
        if (pass == 1100) {
            allocations = AllocationCounter::Stop();
            shownInPlay = raw->Shown();
            PushClose();
        }
    });
    form->Form_Load();
    EXPECT_EQ(allocations, 0) << "allocations in a thousand passes";
    EXPECT_NE(form->GameWorld().Entities[0].Direction, 0) << "the player walked";
    EXPECT_TRUE(shownInPlay) << "the window was shown while the game ran";
}

TEST_F(Form1Test, AKeyboardLostMidGameSaysSoAndPlayGoesOn) {
    MakeForm();
    World& world = form->GameWorld();
    float xAtLoss = 0;
    form->SetPassHook([&](int64_t pass) {
        if (pass == 10) {
            PushKey(DIK_D, true);
        }
        if (pass == 20) {
            xAtLoss = world.Entities[0].X;
            form->Objects().DIDevice->LoseInput();
        }
        if (pass == 40) {
            PushClose();
        }
    });
    form->Form_Load();
    EXPECT_EQ(system.MessagesShown(), 1);
    EXPECT_EQ(system.LastMessageText(), "its happened");
    EXPECT_TRUE(world.KeyDown[DIK_D]) << "the table kept its last reading";
    EXPECT_GT(world.Entities[0].X, xAtLoss) << "the game went on";
}

TEST_F(Form1Test, LosingTheFocusLetsGoOfEveryHeldKey) {
    MakeForm();
    World& world = form->GameWorld();
    float xAtFocusLoss = 0;
    form->SetPassHook([&](int64_t pass) {
        if (pass == 10) {
            PushKey(DIK_A, true);
            PushKey(DIK_W, true);
        }
        if (pass == 20) {
            ASSERT_TRUE(raw->LoseFocus());
        }
        if (pass == 21) {
            xAtFocusLoss = world.Entities[0].X;
        }
        if (pass == 40) {
            PushClose();
        }
    });
    form->Form_Load();
    EXPECT_FALSE(world.KeyDown[DIK_A]);
    EXPECT_FALSE(world.KeyDown[DIK_W]);
    EXPECT_LT(xAtFocusLoss, 0.0f) << "it had walked left";
    EXPECT_EQ(world.Entities[0].X, xAtFocusLoss) << "and stopped when the focus went";
}
