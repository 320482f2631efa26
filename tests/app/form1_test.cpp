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

    void PushClose() { raw->RequestClose(); }
    void PushKey(uint8_t code, bool down) { raw->PressKey(code, down); }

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
            raw->LoseFocus();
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

// The loop on the fake clock and a 60 Hz window: a simulated second holds
// exactly 400 passes of game time, with one sleep per refresh, not per pass.
TEST_F(Form1Test, FourHundredPassesASecondWakingOncePerRefresh) {
    MakeForm();
    platform::Clock::TimePoint first{};
    int64_t sleepsAtFirst = 0;
    form->SetPassHook([&](int64_t pass) {
        if (pass == 1) {
            first = raw->GameTime();
            sleepsAtFirst = system.TestClock().Sleeps();
        }
        if (pass == 401) {
            EXPECT_EQ(raw->GameTime() - first, std::chrono::seconds(1));
            EXPECT_LE(system.TestClock().Sleeps() - sleepsAtFirst, 61);
            EXPECT_GE(system.TestClock().Sleeps() - sleepsAtFirst, 59);
            PushClose();
        }
    });
    form->Form_Load();
}

// A key event reaches KeyDown in the pump of the pass whose game time it is
// stamped in (after the previous pass's time, up to and with its own), so the
// pass after that is the first to act on it; never sooner, however far the
// clock has run ahead of the passes that are due.
struct StampCase {
    const char* name;
    std::chrono::nanoseconds afterPassTen; // the stamp, from pass 10's game time
    int64_t firstPassSeeingIt;             // the first pass whose hook sees KeyDown
};

class KeyStamp : public Form1Test, public ::testing::WithParamInterface<StampCase> {};

TEST_P(KeyStamp, ReachesThePassItIsStampedIn) {
    MakeForm();
    World& world = form->GameWorld();
    int64_t firstSeen = 0;
    float xWhenSeen = -1;
    form->SetPassHook([&](int64_t pass) {
        if (pass == 10) {
            raw->PressKeyAt(DIK_D, true, raw->GameTime() + GetParam().afterPassTen);
        }
        if (firstSeen == 0 && world.KeyDown[DIK_D]) {
            firstSeen = pass;
            xWhenSeen = world.Entities[0].X;
        }
        if (pass == 30) {
            PushClose();
        }
    });
    form->Form_Load();
    EXPECT_EQ(firstSeen, GetParam().firstPassSeeingIt);
    EXPECT_EQ(xWhenSeen, 0.0f) << "the pass that saw it first had already moved";
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, KeyStamp,
    ::testing::Values(StampCase{"InsidePassEleven", std::chrono::microseconds(1), 11},
                      StampCase{"AtPassElevensEnd", std::chrono::microseconds(2500), 11},
                      StampCase{"JustAfterIt", std::chrono::microseconds(2501), 12},
                      StampCase{"InsidePassFifteen", std::chrono::microseconds(11000), 15}),
    [](const auto& info) { return std::string(info.param.name); });

// W held for one pass from the floor does not jump (the next pass's physics
// sees it up and ends the jump before it lifts); held for two it jumps.
struct PressCase {
    int32_t passes;
    bool jumps;
};

class JumpPress : public Form1Test, public ::testing::WithParamInterface<PressCase> {};

TEST_P(JumpPress, OnlyAPressOfTwoPassesJumps) {
    MakeForm();
    World& world = form->GameWorld();
    int64_t pressedAt = 0;
    float floorY = 0, highest = 1e9f;
    const std::chrono::microseconds pass(2500);
    form->SetPassHook([&](int64_t n) {
        const Entity& player = world.Entities[0];
        if (pressedAt == 0 && n > 10 && player.Grounded) {
            pressedAt = n;
            floorY = player.Y;
            const platform::Clock::TimePoint down = raw->GameTime() + std::chrono::microseconds(1);
            raw->PressKeyAt(DIK_W, true, down);
            raw->PressKeyAt(DIK_W, false, down + pass * GetParam().passes);
        }
        if (pressedAt != 0) {
            highest = std::min(highest, player.Y);
        }
        if (pressedAt != 0 && n == pressedAt + 300) {
            PushClose();
        }
    });
    form->Form_Load();
    ASSERT_NE(pressedAt, 0) << "the player never stood on the floor";
    if (GetParam().jumps) {
        EXPECT_LT(highest, floorY - 20.0f);
    } else {
        EXPECT_GE(highest, floorY - 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, JumpPress,
                         ::testing::Values(PressCase{1, false}, PressCase{2, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.passes) + "Passes";
                         });

// After a 5 s stall the loop resumes without a burst: the game time jumps to
// the clock at once, and the next simulated second holds 400 passes again.
TEST_F(Form1Test, AFiveSecondStallResumesWithoutABurst) {
    MakeForm();
    platform::Clock::TimePoint resumed{};
    int64_t resumedAt = 0;
    form->SetPassHook([&](int64_t pass) {
        if (pass == 100) {
            system.TestClock().Advance(std::chrono::seconds(5));
        }
        if (pass == 101) {
            resumed = raw->GameTime();
            resumedAt = pass;
            EXPECT_EQ(resumed, system.TestClock().Now()) << "the missed passes were run";
        }
        if (resumedAt != 0 && raw->IsOpen() &&
            raw->GameTime() == resumed + std::chrono::seconds(1)) {
            EXPECT_EQ(pass - resumedAt, 400);
            PushClose();
        }
    });
    form->Form_Load();
}
