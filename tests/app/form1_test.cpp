// The main window's load handler and loop, on a headless window: keys arrive
// only through the pump, a close ends the loop after the current pump, a
// failed set-up never shows the window, and a pass allocates nothing.
#include "allocation_counter.h"
#include "app/form1.h"
#include "tests/platform/window/headless.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

namespace {

class Form1Test : public platform::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        windowId = window->WindowId();
        raw = window.get();
    }

    // Form1 on the headless window, unpaced, reading the atlas from `folder`.
    void MakeForm(const std::string& folder = ASSETS_DIR) {
        form = std::make_unique<Form1>(std::move(window), folder, platform::PlatformOptions{false});
    }

    void PushClose() { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }

    // HeadlessTest's helpers need the window, which Form1 now owns.
    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = static_cast<Uint8>(id);
        Push(event);
    }
    void PushKey(SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        Push(event);
    }

    void TearDown() override {
        form.reset();
        HeadlessTest::TearDown();
    }

    uint32_t windowId = 0;
    platform::Window* raw = nullptr;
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
    PushKey(SDL_SCANCODE_D, true);
    EXPECT_FALSE(world.KeyDown[DIK_D]);
    form->Form_Load();
    EXPECT_EQ(lastPass, 3);
    EXPECT_EQ(world.Entities[0].X, 1.0f);
    EXPECT_EQ(world.Entities[0].Direction, 1);
}

TEST_F(Form1Test, ACloseRequestEndsTheLoopAfterTheCurrentPump) {
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"close button", [this] { PushClose(); }},
        {"quit",
         [this] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             Push(quit);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const auto& entry : requests) {
        const char* name = entry.first;
        const std::function<void()>& request = entry.second;
        if (form) { // a fresh window and form for each request
            TearDown();
            SetUp();
        }
        MakeForm();
        World& world = form->GameWorld();
        int64_t passes = 0;
        float yAtClose = 0;
        form->SetPassHook([&](int64_t pass) {
            passes = pass;
            if (pass == 5) {
                request();
            }
            if (pass == 6) {
                yAtClose = world.Entities[0].Y;
            }
        });
        form->Form_Load();
        EXPECT_EQ(passes, 6) << name << ": one more pass, whose pump handled the close";
        EXPECT_FALSE(world.Running) << name;
        EXPECT_EQ(world.Entities[0].Y, 100.0f + 6 * 0.5f) << name << ": six passes of gravity";
        EXPECT_EQ(world.Entities[0].Y, yAtClose) << name;
        EXPECT_FALSE(raw->IsOpen()) << name;
    }
}

TEST_F(Form1Test, AFailedSetUpNeverShowsTheWindow) {
    const auto folder = std::filesystem::temp_directory_path() / "form1_test_no_atlas";
    std::filesystem::create_directories(folder);
    MakeForm(folder.string());
    EXPECT_THROW(form->Form_Load(), GameError);
    EXPECT_EQ(SDL_GetWindowFlags(raw->Handle()) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_EQ(form->GameWorld().EntityCount, 0) << "the level was never built";
    std::filesystem::remove_all(folder);
}

TEST_F(Form1Test, ThePlayedLoopAllocatesNothing) {
    MakeForm();
    int64_t allocations = -1;
    bool shownInPlay = false;
    form->SetPassHook([&](int64_t pass) {
        if (pass % 50 == 0) { // keys keep changing: the handler runs too
            PushKey(SDL_SCANCODE_D, pass % 100 == 0);
            PushKey(SDL_SCANCODE_W, pass % 150 == 0);
        }
        if (pass == 100) {
            AllocationCounter::Start();
        }
        if (pass == 1100) {
            allocations = AllocationCounter::Stop();
            shownInPlay = (SDL_GetWindowFlags(raw->Handle()) & SDL_WINDOW_SHOWN) != 0;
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
            PushKey(SDL_SCANCODE_D, true);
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
    EXPECT_EQ(raw->MessagesShown(), 1);
    EXPECT_EQ(raw->LastMessageText(), "its happened");
    EXPECT_TRUE(world.KeyDown[DIK_D]) << "the table kept its last reading";
    EXPECT_GT(world.Entities[0].X, xAtLoss) << "the game went on";
}

TEST_F(Form1Test, LosingTheFocusLetsGoOfEveryHeldKey) {
    MakeForm();
    World& world = form->GameWorld();
    float xAtFocusLoss = 0;
    form->SetPassHook([&](int64_t pass) {
        if (pass == 10) {
            PushKey(SDL_SCANCODE_A, true);
            PushKey(SDL_SCANCODE_W, true);
        }
        if (pass == 20) {
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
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
