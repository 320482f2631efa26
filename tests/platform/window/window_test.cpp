/*
 * Runs the window layer against SDL's dummy driver, mostly through the shared headless fixture,
 * which gives each of its tests a fresh SDL session and a hidden window whose creation events are
 * already drained. Input, close and focus events are queued first and take effect only when
 * PumpMessages runs, so several tests check the state both before and after the pump. Close
 * requests go through one parameterised test, so a window event, a quit event and two signals must
 * end in the same state. The start-up and program folder tests use no fixture, because the first
 * has to start and stop the platform itself.
 */
#include <SDL.h>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "platform/window/message_box.h"
#include "platform/window/program_folder.h"
#include "tests/platform/window/headless.h"

namespace platform {
namespace {

using testing::HeadlessTest;

using WindowTest = HeadlessTest;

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

// The kept frame drops the padding at the end of each source row.
TEST_F(WindowTest, KeepsTheLastFrameShown) {
    // Pitch counts pixels, not bytes: each row takes three words, of which 0xDEAD is the padding.
    // A plain copy of the first four words would give 1, 2, 0xDEAD, 3 and fail below.
    const std::vector<uint32_t> pixels = {1, 2, 0xDEAD, 3, 4, 0xDEAD}; // 2 x 2, pitch 3
    ASSERT_TRUE(window->ShowFrame(pixels.data(), 2, 2, 3)) << window->LastError();
    const Window::Frame frame = window->LastFrame();
    ASSERT_NE(frame.pixels, nullptr);
    EXPECT_EQ(frame.width, 2);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(std::vector<uint32_t>(frame.pixels, frame.pixels + 4),
              (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(WindowTest, RefusesBadFrames) {
    const uint32_t pixel = 0;
    struct Case {
        const uint32_t* pixels;
        int32_t width, height, pitch;
    };
    // In order: no pixels, zero width, negative height, and a pitch of 1 that is too short for a
    // row of 2 pixels.
    for (const Case& c : {Case{nullptr, 1, 1, 1}, Case{&pixel, 0, 1, 1}, Case{&pixel, 1, -1, 1},
                          Case{&pixel, 2, 1, 1}}) {
        EXPECT_FALSE(window->ShowFrame(c.pixels, c.width, c.height, c.pitch));
        EXPECT_NE(window->LastError().find("bad frame"), std::string::npos);
    }
}

TEST_F(WindowTest, RefusesBadIcons) {
    const std::vector<uint32_t> icon(16 * 16, 0xFF00FF00u);
    EXPECT_TRUE(window->SetIcon(icon.data(), 16, 16)) << window->LastError();
    EXPECT_FALSE(window->SetIcon(nullptr, 16, 16));
    EXPECT_FALSE(window->SetIcon(icon.data(), 0, 16));
}

// Each way of asking the program to close runs the close handler once, inside
// the message pump, and then the window is gone.
struct CloseCase {
    const char* name;
    // A plain function pointer, so a request cannot capture anything. The window is passed
    // separately because the fixture's own member is protected and out of reach for free
    // functions.
    void (*request)(HeadlessTest& test, Window& window);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of its pointers.
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

// HeadlessTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CloseRequest : public HeadlessTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequest, RunsCloseHandlerInsideThePump) {
    int closes = 0;
    bool pumping = false;
    bool ranInsidePump = false;
    window->SetCloseHandler([&] {
        ++closes;
        ranInsidePump = pumping;
    });
    GetParam().request(*this, *window);
    // For the signal cases this also shows that the signal handler itself does not call the close
    // handler: raise returns only after the signal handler has finished.
    EXPECT_EQ(closes, 0) << "the handler ran before the pump";
    pumping = true;
    window->PumpMessages();
    pumping = false;
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ranInsidePump);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->Handle(), nullptr);
    // A valid 1 x 1 frame, so the refusal can only come from the window being closed.
    const uint32_t pixel = 0;
    EXPECT_FALSE(window->ShowFrame(&pixel, 1, 1, 1));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window->PumpMessages();
    EXPECT_EQ(closes, 1) << "a second request after closing ran the handler again";
}

void PushCloseButton(HeadlessTest&, Window& window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window.WindowId();
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushQuit(HeadlessTest&, Window&) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Without an installed handler the default action of SIGTERM would end the whole test process, so
// this relies on the fixture's start-up having put one in place. The same holds for SIGINT below.
void RaiseTerm(HeadlessTest&, Window&) {
    ASSERT_EQ(std::raise(SIGTERM), 0);
}
void RaiseInt(HeadlessTest&, Window&) {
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
    // The fixture makes a single window, so the next id belongs to no window of this test.
    event.window.windowID = window->WindowId() + 1;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(event);
    window->PumpMessages();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(window->IsOpen());
}

class RecordingListener final : public KeyListener {
  public:
    void KeyChanged(int32_t scancode, bool down) override {
        // One signed list keeps presses and releases in their order of arrival: W, scan code 26,
        // pressed and released gives 26, -26.
        keys.push_back(down ? scancode : -scancode);
    }
    void FocusLost() override { ++focusLosses; }
    std::vector<int32_t> keys; // pressed scan codes, released ones negated
    int focusLosses = 0;
};

// Key events of this window reach the listeners in order, without repeats;
// keys of other windows do not.
TEST_F(WindowTest, PassesKeysAndFocusLossToListeners) {
    RecordingListener listener;
    ASSERT_TRUE(window->AddKeyListener(&listener));
    PushKey(SDL_SCANCODE_W, true);
    PushKey(SDL_SCANCODE_W, true, /*repeat=*/true);
    PushKey(SDL_SCANCODE_W, false);
    SDL_Event foreign{};
    foreign.type = SDL_KEYDOWN;
    foreign.key.windowID = window->WindowId() + 1;
    foreign.key.keysym.scancode = SDL_SCANCODE_A;
    Push(foreign);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(listener.keys.empty()) << "delivered outside the pump";
    window->PumpMessages();
    EXPECT_EQ(listener.keys, (std::vector<int32_t>{SDL_SCANCODE_W, -SDL_SCANCODE_W}));
    EXPECT_EQ(listener.focusLosses, 1);

    // The window was given the address of a local, and the fixture destroys the window only after
    // this body has returned. Removing the listener ends that use in time, and the D press below
    // shows that nothing more arrives.
    window->RemoveKeyListener(&listener);
    PushKey(SDL_SCANCODE_D, true);
    window->PumpMessages();
    EXPECT_EQ(listener.keys.size(), 2u);
}

TEST_F(WindowTest, HeadlessMessageBoxIsRecorded) {
    // An empty string means success; any other text is the error.
    EXPECT_EQ(ShowMessageBox(window.get(), "Form1", "its happened"), "");
    EXPECT_EQ(window->MessagesShown(), 1);
    EXPECT_EQ(window->LastMessageTitle(), "Form1");
    EXPECT_EQ(window->LastMessageText(), "its happened");
}

// Without an owner there is nothing to record into, and the dummy driver has
// no message boxes: the failure is reported.
TEST_F(WindowTest, MessageBoxFailureIsReported) {
    EXPECT_NE(ShowMessageBox(nullptr, "Form1", "its happened"), "");
}

// Without a display start-up says so at once, also when SDL would quietly
// fall back on its offscreen driver; a headless driver asked for by name runs.
TEST(StartPlatform, ReportsMissingDisplay) {
    // The changes to the environment outlast this test within the process. The fixture sets the
    // dummy driver again in each SetUp, so its tests do not depend on what is left here.
    ASSERT_EQ(unsetenv("DISPLAY"), 0);
    ASSERT_EQ(unsetenv("WAYLAND_DISPLAY"), 0);
    struct Case {
        const char* driver;
        bool starts;
    };
    for (const Case& c : {Case{"x11", false}, Case{"x11,offscreen", false}, Case{"dummy", true}}) {
        ASSERT_EQ(setenv("SDL_VIDEODRIVER", c.driver, 1), 0);
        const std::string error = StartPlatform();
        if (c.starts) {
            EXPECT_EQ(error, "") << c.driver;
        } else {
            // rfind with position 0 tests for a prefix: it can match only at the very start of the
            // message.
            EXPECT_EQ(error.rfind("No display: ", 0), 0u) << c.driver << ": " << error;
        }
        StopPlatform();
    }
}

TEST(ProgramFolder, IsTheExecutablesFolderWithoutTrailingSeparator) {
    // The link in /proc is Linux's own; canonical resolves it to the real path of the running test
    // program.
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(ProgramFolder(), exe.parent_path().string());
}

} // namespace
} // namespace platform
