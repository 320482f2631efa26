#include <SDL.h>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "platform/sdl/sdl_system.h"
#include "platform/sdl/startup.h"
#include "platform/system/key_codes.h"
#include "tests/platform/sdl/sdl_test.h"

namespace platform {
namespace {

using testing::SdlTest;

using WindowTest = SdlTest;

TEST_F(WindowTest, StartsHiddenResizableAndCaptionedForm1) {
    const uint32_t flags = SDL_GetWindowFlags(window->Handle());
    EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Form1");
    int32_t width = 0, height = 0;
    window->ClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    window->Show();
    EXPECT_EQ(SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_HIDDEN, 0u);
}

// Each way of asking the program to close runs the close handler once, inside
// the message pump, and then the window is gone.
struct CloseCase {
    const char* name;
    void (*request)(SdlTest& test, SdlWindow& window);
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class CloseRequest : public SdlTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequest, RunsCloseHandlerInsideThePump) {
    int closes = 0;
    bool pumping = false;
    bool ranInsidePump = false;
    window->SetCloseHandler([&] {
        ++closes;
        ranInsidePump = pumping;
    });
    GetParam().request(*this, *window);
    EXPECT_EQ(closes, 0) << "the handler ran before the pump";
    pumping = true;
    window->PumpMessages();
    pumping = false;
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ranInsidePump);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->Handle(), nullptr);
    const uint32_t pixel = 0;
    EXPECT_FALSE(window->ShowFrame({&pixel, 1, 1, 1, true, {}}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window->PumpMessages();
    EXPECT_EQ(closes, 1) << "a second request after closing ran the handler again";
}

void PushCloseButton(SdlTest&, SdlWindow& window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window.WindowId();
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushQuit(SdlTest&, SdlWindow&) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void RaiseTerm(SdlTest&, SdlWindow&) {
    ASSERT_EQ(std::raise(SIGTERM), 0);
}
void RaiseInt(SdlTest&, SdlWindow&) {
    ASSERT_EQ(std::raise(SIGINT), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, CloseRequest,
                         ::testing::Values(CloseCase{"CloseButton", PushCloseButton},
                                           CloseCase{"Quit", PushQuit},
                                           CloseCase{"Sigterm", RaiseTerm},
                                           CloseCase{"Sigint", RaiseInt}),
                         [](const auto& info) { return std::string(info.param.name); });

// A close button of some other window is not ours.
TEST_F(WindowTest, IgnoresCloseOfAnotherWindow) {
    int closes = 0;
    window->SetCloseHandler([&] { ++closes; });
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window->WindowId() + 1;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(event);
    window->PumpMessages();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(window->IsOpen());
}

class RecordingListener final : public KeyListener {
  public:
    void KeyChanged(const KeyEvent& event) override {
        keys.push_back(event.down ? event.code : -event.code);
        times.push_back(event.time);
    }
    void FocusLost(Clock::TimePoint time) override {
        ++focusLosses;
        times.push_back(time);
    }
    std::vector<int32_t> keys; // pressed key codes, released ones negated
    std::vector<Clock::TimePoint> times;
    int focusLosses = 0;
};

// Key events of this window reach the listeners in order with their set-1
// codes and the clock's time, without repeats or keys the map does not know;
// keys of other windows do not.
TEST_F(WindowTest, PassesKeysAndFocusLossToListeners) {
    RecordingListener listener;
    ASSERT_TRUE(window->AddKeyListener(&listener));
    PushKey(SDL_SCANCODE_W, true);
    PushKey(SDL_SCANCODE_W, true, /*repeat=*/true);
    PushKey(SDL_SCANCODE_W, false);
    PushKey(SDL_SCANCODE_MODE, true); // no set-1 code
    SDL_Event foreign{};
    foreign.type = SDL_KEYDOWN;
    foreign.key.windowID = window->WindowId() + 1;
    foreign.key.keysym.scancode = SDL_SCANCODE_A;
    Push(foreign);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(listener.keys.empty()) << "delivered outside the pump";
    clock.Advance(std::chrono::milliseconds(7));
    window->PumpMessages();
    EXPECT_EQ(listener.keys, (std::vector<int32_t>{DIK_W, -DIK_W}));
    EXPECT_EQ(listener.focusLosses, 1);
    ASSERT_EQ(listener.times.size(), 3u);
    for (const Clock::TimePoint time : listener.times) { // SDL's stamp, on the window's clock
        EXPECT_LE(time, clock.Now());
        EXPECT_GE(time, clock.Now() - std::chrono::milliseconds(100));
    }

    window->RemoveKeyListener(&listener);
    PushKey(SDL_SCANCODE_D, true);
    window->PumpMessages();
    EXPECT_EQ(listener.keys.size(), 2u);
}

// A stop request is acted on before the pump reads anything, however much
// waits; and it ends a wait between passes at once.
TEST_F(WindowTest, AStopRequestComesBeforeABacklogAndEndsAWait) {
    RecordingListener listener;
    ASSERT_TRUE(window->AddKeyListener(&listener));
    int closes = 0;
    window->SetCloseHandler([&] { ++closes; });
    for (int i = 0; i < 2 * HeldEvents::kCapacity; ++i) {
        PushKey(SDL_SCANCODE_D, i % 2 == 0);
    }
    ASSERT_EQ(std::raise(SIGTERM), 0);
    const Clock::TimePoint before = clock.Now();
    window->WaitUntil(before + std::chrono::seconds(10));
    EXPECT_EQ(clock.Now(), before) << "the wait slept through a stop request";
    window->PumpMessages();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(listener.keys.empty());
    EXPECT_FALSE(window->IsOpen());
}

// The dummy driver has no message boxes: the failure is reported, and the
// system says it has no display.
TEST_F(WindowTest, MessageBoxFailureIsReported) {
    EXPECT_FALSE(system->ShowMessageBox(window.get(), "Form1", "its happened").Shown());
    EXPECT_FALSE(system->HasDisplay());
}

// Start-up on one driver says at once what kind of problem it met: no
// display, also when SDL would quietly fall back on its offscreen driver (no
// name: SDL's own order), or a name SDL does not have; a headless driver
// asked for by name runs.
TEST(StartPlatform, SaysWhatKindOfProblemItMet) {
    ASSERT_EQ(unsetenv("DISPLAY"), 0);
    ASSERT_EQ(unsetenv("WAYLAND_DISPLAY"), 0);
    using Kind = StartProblem::Kind;
    struct Case {
        const char* driver;
        bool starts;
        Kind kind;
        const char* detailStart;
    };
    for (const Case& c :
         {Case{"x11", false, Kind::kNoDisplay, "No display: "},
          Case{"", false, Kind::kNoDisplay, "No display: "},
          Case{"Offscreen", true, Kind::kOther, ""}, Case{"dummy", true, Kind::kOther, ""},
          Case{"x12", false, Kind::kUnknownDriver,
               "SDL has no video driver named 'x12'; it has x11, "}}) {
        StartProblem problem;
        EXPECT_EQ(StartPlatform(c.driver, problem), c.starts) << c.driver << ": " << problem.detail;
        EXPECT_EQ(problem.kind, c.kind) << c.driver << ": " << problem.detail;
        EXPECT_EQ(problem.detail.rfind(c.detailStart, 0), 0u) << c.driver << ": " << problem.detail;
        StopPlatform();
    }
}

// The desktop mode is the one SDL reports for the window's display.
TEST_F(WindowTest, DesktopModeIsSdlsForTheWindowsDisplay) {
    DisplayMode mode;
    std::string error;
    ASSERT_TRUE(system->DesktopMode(*window, mode, error)) << error;
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(mode.width, desktop.w);
    EXPECT_EQ(mode.height, desktop.h);
    EXPECT_EQ(mode.refreshRate, desktop.refresh_rate);
}

TEST(ProgramFolder, IsTheExecutablesFolderWithoutTrailingSeparator) {
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
    SdlSystem system;
    EXPECT_EQ(system.ProgramFolder(), exe.parent_path().string());
}

} // namespace
} // namespace platform
