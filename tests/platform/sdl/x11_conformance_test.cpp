// The window rules on the SDL backend on a real X server (an Xvfb of its own,
// started around this program by with_xvfb.sh): the window is mapped and
// given the input focus (there is no window manager), and the harness plays
// the host through the X server itself, on a connection of its own: keys
// typed with XTest (autorepeat off, so that a key held is held, not pressed
// again), the focus taken away (to none), a close request sent as a
// window manager sends it, an expose raised by clearing the window, and the
// server's own keyboard and pixels read back. What comes during a wait comes
// from a thread of the harness, on a third connection (opened and closed on
// the main thread: Xlib's own state is not for two threads), a moment after
// the wait began; the window is only ever touched on the main thread.
//
// The harness's own connection hears the window's keys too: a key typed
// while the clock stands still sets it running with the X server's from that
// key's own time, until a test moves it, so that the round trip of typing it
// and the moment before the pump reads it (milliseconds, on a loaded
// machine) do not count as time before it came.
//
// The window looks at its X connection at most once a millisecond of its
// clock, which may stand still: after each host event the harness wakes
// SDL's own queue with an event of no meaning, as SDL's queue having
// anything would.
#include <array>
#include <cstdlib>
#include <memory>
#include <thread>

#include <poll.h>

#include "platform/desktop/evdev_keys.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system/system.h"
#include "tests/platform/system/hosted_clock.h"
#include "tests/platform/system/window_conformance.h"

// Xlib's macros (None, Bool, Status) last, after gtest's names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace platform::testing {
namespace {

// The X key code of a set-1 code: an X server numbers its keys as evdev does, 8 up.
unsigned KeycodeOf(uint8_t code) {
    for (uint32_t evdev = 1; evdev < 248; ++evdev) {
        if (KeyCodeOfEvdev(evdev) == code) {
            return evdev + 8;
        }
    }
    ADD_FAILURE() << "no X key code for key " << int{code};
    return 0;
}

// A connection of the harness's own to the test's X server, or the end of
// the test. A server beside others starting on a loaded machine may refuse
// a connection for a moment: a second of tries.
Display* OpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    for (int i = 0; i < 20 && display == nullptr; ++i) {
        std::this_thread::sleep_for(milliseconds(50));
        display = XOpenDisplay(nullptr);
    }
    if (display == nullptr) {
        ADD_FAILURE() << "cannot open the X display '" << (std::getenv("DISPLAY") ?: "")
                      << "' (the test runs under with_xvfb.sh)";
        std::abort();
    }
    return display;
}

// A window manager's close request: WM_PROTOCOLS carrying WM_DELETE_WINDOW.
void SendClose(Display* display, ::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

void Type(Display* display, uint8_t code, bool down) {
    XTestFakeKeyEvent(display, KeycodeOf(code), down ? True : False, CurrentTime);
}

} // namespace

class X11Harness {
  public:
    static constexpr bool kRestsOnEvents = true;
    static constexpr bool kHoldsKeys = true;
    static constexpr bool kRaisesInRests = true;

    X11Harness() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        display_ = OpenDisplay();
        int event = 0, error = 0, major = 0, minor = 0;
        if (XTestQueryExtension(display_, &event, &error, &major, &minor) == False) {
            ADD_FAILURE() << "the X server has no XTest extension";
            std::abort();
        }
        XAutoRepeatOff(display_);
        StartProblem problem;
        system_ = StartSdlSystem(nullptr, problem);
        std::string why;
        if (system_ == nullptr || (window_ = SdlWindow::Create(clock, why)) == nullptr) {
            ADD_FAILURE() << problem.detail << why;
            std::abort();
        }
        window_->Show();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_->Handle(), &info) != SDL_TRUE ||
            info.subsystem != SDL_SYSWM_X11) {
            ADD_FAILURE() << "the SDL window is not an X11 window: " << SDL_GetError();
            std::abort();
        }
        xwindow_ = info.info.x11.window;
        XSelectInput(display_, xwindow_, KeyPressMask | KeyReleaseMask);
        XSetInputFocus(display_, xwindow_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        for (int i = 0; i < 2000 && !Focused(); ++i) {
            std::this_thread::sleep_for(milliseconds(1));
            Nudge();
            window_->PumpMessages();
        }
        if (!Focused()) {
            ADD_FAILURE() << "the window never got the input focus";
            std::abort();
        }
    }

    ~X11Harness() {
        EndRaise();
        if (keyAt_.joinable()) {
            keyAt_.join();
        }
        CloseOther();
        for (size_t code = 1; code < held_.size(); ++code) {
            if (held_[code]) {
                Type(display_, static_cast<uint8_t>(code), false); // for the next test
            }
        }
        XSync(display_, False);
        window_.reset();
        system_.reset();
        XCloseDisplay(display_);
    }

    WindowCore& Window() { return *window_; }

    void Key(uint8_t code, bool down) {
        Type(display_, code, down);
        held_[code] = down;
        Sent(1);
    }
    // The clock is moved to `time`, and the key comes a moment into the wait.
    void KeyAt(uint8_t code, bool down, Clock::TimePoint time) {
        clock.Advance(time - clock.Now());
        held_[code] = down;
        other_ = OpenDisplay();
        keyAt_ = std::thread([display = other_, code, down] {
            std::this_thread::sleep_for(kIntoTheWait);
            Type(display, code, down);
            XSync(display, False);
        });
    }
    void LoseFocus() {
        XSetInputFocus(display_, None, RevertToNone, CurrentTime);
        focused_ = false;
        Sent();
    }
    // Once SDL destroyed the window there is none to ask.
    void Close() {
        if (window_->IsOpen()) {
            SendClose(display_, xwindow_);
        }
        Sent();
    }
    void Flood(int32_t events) {
        for (int32_t i = 0; i < events; ++i) {
            Type(display_, DIK_D, i % 2 == 0);
        }
        held_[DIK_D] = events % 2 == 1;
        Sent(events);
    }
    // The X server's own keyboard.
    bool Holds(uint8_t code) {
        std::array<char, 32> keys{};
        XQueryKeymap(display_, keys.data());
        const unsigned keycode = KeycodeOf(code);
        return (static_cast<unsigned>(keys[keycode / 8]) >> (keycode % 8) & 1u) != 0;
    }
    // What the X server has in the window.
    uint32_t Pixel(int32_t x, int32_t y) {
        XImage* image = XGetImage(display_, xwindow_, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            ADD_FAILURE() << "XGetImage failed at " << x << ", " << y;
            return 0xDEADu;
        }
        const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0));
        XDestroyImage(image);
        return pixel & 0x00FFFFFFu;
    }
    int64_t PixelsSent() { return window_->PixelsSent(); }
    void Elapse(milliseconds time) { clock.ElapseForReal(time); }

    // From a thread on its own connection, a moment into the wait; a key
    // ends a rest that outlasts it by seconds.
    void RaiseDuringWait(HostRaise raise) {
        other_ = OpenDisplay();
        raiser_.Start(
            [display = other_, raise, window = xwindow_] {
                if (raise == HostRaise::kExpose) {
                    XClearArea(display, window, 0, 0, 0, 0, True);
                } else {
                    SendClose(display, window);
                }
                XSync(display, False);
            },
            [display = other_] {
                Type(display, DIK_SPACE, true);
                Type(display, DIK_SPACE, false);
                XSync(display, False);
            });
    }
    void EndRaise() {
        raiser_.End();
        CloseOther();
    }

    HostedClock clock;

  private:
    static constexpr milliseconds kIntoTheWait = RaiseIntoWait::kIntoTheWait;

    bool Focused() const {
        return (SDL_GetWindowFlags(window_->Handle()) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }

    // The X server has handled what was sent, and the window has the `keys`
    // typed on it since the last call (the harness's own connection has them
    // too: the X server may hand fake keys on after it answered the sync).
    // A key typed while the clock stood still sets it running with the X
    // server's from that key's time; anything else stops it where it is, so
    // that what the window stamps with its own now falls in the pass a test
    // pumps next.
    void Sent(int32_t keys = 0) {
        XSync(display_, False);
        if (keys == 0) {
            clock.Stop();
        }
        const bool delivered = focused_ && window_->IsOpen();
        for (int32_t seen = 0; delivered && seen < keys;) {
            XEvent event;
            if (XCheckWindowEvent(display_, xwindow_, KeyPressMask | KeyReleaseMask, &event)) {
                ++seen;
                RunFromKey(static_cast<uint32_t>(event.xkey.time));
                continue;
            }
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            if (poll(&connection, 1, 5000) <= 0) {
                ADD_FAILURE() << "the X server never handed on " << keys - seen << " keys";
                break;
            }
            XEventsQueued(display_, QueuedAfterReading);
        }
        // Whatever else it was sent (keys while the window had no focus).
        XEvent event;
        while (XCheckWindowEvent(display_, xwindow_, KeyPressMask | KeyReleaseMask, &event)) {
        }
        Nudge();
    }

    // The key came within the millisecond its X time counts (the steady
    // clock's milliseconds, in 32 bits): the clock, where it stood, runs on
    // from that millisecond's middle. A clock already running goes on.
    void RunFromKey(uint32_t keyTime) {
        if (clock.Running()) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto nowMs = std::chrono::floor<milliseconds>(now.time_since_epoch());
        const uint32_t age = static_cast<uint32_t>(nowMs.count()) - keyTime;
        const std::chrono::steady_clock::time_point came{nowMs - milliseconds(age) +
                                                         microseconds(500)};
        clock.RunFrom(clock.Now(), came);
    }

    void CloseOther() {
        if (other_ != nullptr) {
            XCloseDisplay(other_);
            other_ = nullptr;
        }
    }

    static void Nudge() {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        if (SDL_PushEvent(&event) != 1) {
            ADD_FAILURE() << SDL_GetError();
        }
    }

    Display* display_ = nullptr;
    Display* other_ = nullptr; // a thread's own connection, opened and closed here
    bool focused_ = true;      // the window has the input focus the harness gave it
    ::Window xwindow_ = 0;
    std::unique_ptr<System> system_;
    std::unique_ptr<SdlWindow> window_;
    HostKeys held_; // what the harness pressed and has not let go, for the next test
    std::thread keyAt_;
    RaiseIntoWait raiser_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(SdlX11, WindowConformance, X11Harness);

} // namespace platform::testing
