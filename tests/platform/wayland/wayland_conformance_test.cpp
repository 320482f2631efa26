// The window rules on the Wayland backend, against a real compositor (a
// headless sway, started around this program by tests/wayland/with_sway.py):
// the harness plays the host through the compositor itself, with a virtual
// keyboard of its own on the seat (the compositor hands its keys to the
// window with the focus), a switch to an empty workspace and back (the
// focus lost and got again), the compositor's own close (swaymsg kill), and
// reads what the window last sent; once with the window's own toplevel, once
// with libdecor's (what compositors that draw no decorations get). Nothing can be set up
// to come later on the compositor, so no event ends a rest here.
#include <gtest/gtest.h>

#include <wayland-client.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/evdev_keys.h"
#include "platform/system/system.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_window.h"
#include "tests/platform/system/hosted_clock.h"
#include "tests/platform/system/window_conformance.h"
#include "tests/platform/wayland/virtual_keyboard.h"

namespace platform::testing {

// The harness for a window whose toplevel is its own (kLibdecor false) or
// libdecor's, as on compositors that draw no decorations.
template <bool kLibdecor> class WaylandHarness {
  public:
    static constexpr bool kRestsOnEvents = false;
    static constexpr bool kHoldsKeys = true; // the compositor holds the virtual keyboard's keys
    static constexpr bool kRaisesInRests = false;

    WaylandHarness() {
        Sway("workspace 1"); // where the window comes, whatever a test before did
        StartProblem problem;
        connection_ = WaylandConnection::Connect(nullptr, problem);
        if (connection_ == nullptr) {
            ADD_FAILURE() << problem.detail;
            std::abort();
        }
        std::string error;
        window_ = WaylandWindow::Create(clock, *connection_, error);
        if (window_ == nullptr) {
            ADD_FAILURE() << error;
            std::abort();
        }
        if (kLibdecor) {
            window_->DecorateWithLibdecor();
        }
        window_->Show();
        for (int i = 0; i < kTries && !window_->Configured(); ++i) {
            Roundtrip();
        }
        // The first frame maps the window, and the compositor gives it the
        // keyboard; the window wants its next frame a refresh later.
        const std::vector<uint32_t> black(640 * 480, 0);
        if (!window_->Configured() ||
            !window_->ShowFrame(FrameView{black.data(), 640, 480, 640, true, {}})) {
            ADD_FAILURE() << "the compositor never configured the window";
            std::abort();
        }
        // The display's phase comes with the frame's callback: the clock
        // moves to the next refresh on that phase.
        for (int i = 0; i < kTries && window_->FrameCallbackPending(); ++i) {
            Roundtrip();
        }
        clock.Advance(std::chrono::milliseconds(1));
        clock.Advance(window_->NextFrameTime() - clock.Now());
    }

    ~WaylandHarness() {
        keyboard_.reset();
        window_.reset();
        connection_.reset();
    }

    WindowCore& Window() { return *window_; }

    void Key(uint8_t code, bool down) {
        if (!EnsureKeyboard()) {
            return;
        }
        // The compositor has handled it once the keyboard's own round trip is
        // done; the window reads it from its connection at the next pump. The
        // key is stamped with the monotonic clock's millisecond as it is sent:
        // a clock that stood still runs on from that millisecond's middle, so
        // that the round trip (milliseconds on a loaded machine) does not
        // count as time before it came.
        const auto sent = std::chrono::floor<milliseconds>(std::chrono::steady_clock::now());
        keyboard_->Key(EvdevOf(code), down);
        held_[code] = down;
        if (!clock.Running()) {
            clock.RunFrom(clock.Now(), sent + microseconds(500));
        }
    }
    void KeyAt(uint8_t, bool, Clock::TimePoint) {}
    // What the window stamps with its own now falls in the pass a test
    // pumps next: the clock stands still.
    void LoseFocus() {
        clock.Stop();
        Sway("workspace 2");
        held_.reset();
        for (int i = 0; i < kTries && window_->HasKeyboardFocus(); ++i) {
            Roundtrip();
        }
    }
    void Close() {
        clock.Stop();
        Sway("[app_id=stickgame] kill"); // fails once the window is gone, as it should
        Roundtrip();
    }
    void Flood(int32_t events) {
        if (!EnsureKeyboard()) {
            return;
        }
        for (int32_t i = 0; i < events; ++i) {
            keyboard_->Send(EvdevOf(DIK_D), i % 2 == 0);
            held_[DIK_D] = i % 2 == 0;
        }
        keyboard_->Sync();
        Roundtrip();
    }
    bool Holds(uint8_t code) { return held_[code]; }
    // Has the compositor give its output the rate `hertz`; whether the
    // output said so (its events handed to the window as they come).
    bool SetOutputRate(int32_t hertz) {
        const std::string mode = "1280x1024@" + std::to_string(hertz) + "Hz";
        if (!Sway("output HEADLESS-1 mode " + mode)) {
            return false;
        }
        for (int i = 0; i < kTries && OutputMilliHertz() != hertz * 1000; ++i) {
            Roundtrip();
        }
        return OutputMilliHertz() == hertz * 1000;
    }
    int64_t PixelsSent() { return window_->PixelsSent(); }
    void Elapse(milliseconds time) { clock.ElapseForReal(time); }
    uint32_t Pixel(int32_t x, int32_t y) {
        const ShmBuffers& buffers = window_->Buffers();
        EXPECT_EQ(buffers.Width(), 640);
        const uint32_t* pixels = buffers.LastSent();
        return pixels != nullptr ? pixels[y * buffers.Width() + x] & 0x00FFFFFFu : 0xDEADu;
    }

    HostedClock clock;

  private:
    static constexpr int kTries = 200;

    // The rate the compositor's one output last said (0: none said).
    int32_t OutputMilliHertz() const {
        const WaylandOutputs& outputs = connection_->Outputs();
        const std::vector<uint32_t> ready = outputs.Ready();
        return ready.empty() ? 0 : outputs.StateOf(ready.front())->refreshMilliHertz;
    }

    // The window's events fed to the core (held there until a pump).
    void Roundtrip() {
        if (wl_display_roundtrip(connection_->Display()) < 0) {
            ADD_FAILURE() << "the compositor broke the connection";
            std::abort();
        }
    }

    // A command to the compositor; whether it did it.
    static bool Sway(const std::string& command) {
        return std::system(("swaymsg -q '" + command + "' >/dev/null 2>&1").c_str()) == 0;
    }

    // A virtual keyboard on the seat, the window holding its focus.
    bool EnsureKeyboard() {
        if (!window_->IsOpen()) {
            return false;
        }
        if (keyboard_ == nullptr) {
            keyboard_ = std::make_unique<VirtualKeyboard>();
        }
        if (!window_->HasKeyboardFocus()) {
            Sway("workspace 1");
        }
        for (int i = 0; i < kTries && !window_->HasKeyboardFocus(); ++i) {
            Roundtrip();
        }
        EXPECT_TRUE(window_->HasKeyboardFocus()) << "the window never got the keyboard";
        return window_->HasKeyboardFocus();
    }

    static uint32_t EvdevOf(uint8_t code) {
        for (uint32_t evdev = 1; evdev < 256; ++evdev) {
            if (KeyCodeOfEvdev(evdev) == code) {
                return evdev;
            }
        }
        ADD_FAILURE() << "no evdev code for key " << int{code};
        return 0;
    }

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<WaylandWindow> window_;
    std::unique_ptr<VirtualKeyboard> keyboard_;
    HostKeys held_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Wayland, WindowConformance, WaylandHarness<false>);

// Frames put in a second of passes 400 a second, as the suite offers them.
int64_t FramesShownInASecond(WaylandHarness<false>& host) {
    const std::vector<uint32_t> frame(640 * 480, 0x00102030u);
    const int64_t before = host.Window().FramesShown();
    for (int i = 0; i < 400; ++i) {
        if (host.Window().WantsFrame() &&
            !host.Window().ShowFrame(FrameView{frame.data(), 640, 480, 640, false, {}})) {
            ADD_FAILURE() << host.Window().LastError();
        }
        host.clock.Advance(std::chrono::microseconds(2500));
    }
    return host.Window().FramesShown() - before;
}

// The output's rate reaches the window each time the output says its mode,
// not only when the window opened: at 30 Hz it puts 30 frames a second, and
// 60 again once the output is back at 60 Hz.
TEST(WaylandWindow, FollowsTheOutputsRateEachTimeItChanges) {
    WaylandHarness<false> host;
    ASSERT_NEAR(static_cast<double>(FramesShownInASecond(host)), 60.0, 1.0);
    ASSERT_TRUE(host.SetOutputRate(30)) << "the compositor kept its output's rate";
    EXPECT_NEAR(static_cast<double>(FramesShownInASecond(host)), 30.0, 1.0);
    ASSERT_TRUE(host.SetOutputRate(60)) << "the compositor kept its output's rate";
    EXPECT_NEAR(static_cast<double>(FramesShownInASecond(host)), 60.0, 1.0);
}
INSTANTIATE_TYPED_TEST_SUITE_P(WaylandLibdecor, WindowConformance, WaylandHarness<true>);

} // namespace platform::testing
