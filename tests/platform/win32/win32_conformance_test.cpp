// The window rules on the Win32 backend, on a real window under the host
// (Wine in Xvfb in ./test.sh): the harness plays the host by posting key,
// focus and close messages to the window, as the system queues them, and
// reads the picture the window last sent. The window is shown, and waits in
// the host as the game's does (a wait's timer moves the test's clock to its
// deadline); what comes during a wait comes from a thread of the harness a
// moment after the wait began: a key or close request posted, an expose
// raised by invalidating the window. Wine's key state (GetKeyState,
// GetAsyncKeyState) follows neither posted key messages nor SendInput's keys,
// though SendInput's reach the window: the harness's keyboard holds nothing.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/win32/key_map.h"
#include "platform/win32/win32_stop.h"
#include "platform/win32/win32_window.h"
#include "tests/platform/system/hosted_clock.h"
#include "tests/platform/system/window_conformance.h"

namespace platform::testing {

class Win32Harness {
  public:
    static constexpr bool kRestsOnEvents = true;
    static constexpr bool kHoldsKeys = false;
    static constexpr bool kRaisesInRests = true;

    Win32Harness() {
        const std::string refused = CatchStopRequests(); // as the system's start does
        if (!refused.empty()) {
            ADD_FAILURE() << refused;
            std::abort();
        }
        std::string error;
        window_ = Win32Window::Create(clock, error);
        if (window_ == nullptr) {
            ADD_FAILURE() << error;
            std::abort();
        }
        // Shown (a hidden window is never painted); what the system and the
        // window manager say about it, its focus given and taken, is over
        // within a moment.
        window_->Show();
        for (int i = 0; i < 30; ++i) {
            window_->PumpMessages();
            std::this_thread::sleep_for(milliseconds(10));
        }
        window_->PumpMessages();
    }

    ~Win32Harness() {
        EndRaise();
        if (keyAt_.joinable()) {
            keyAt_.join();
        }
    }

    WindowCore& Window() { return *window_; }

    void Key(uint8_t code, bool down) {
        Post(window_->Handle(), down ? WM_KEYDOWN : WM_KEYUP, 0, Bits(code, down));
    }
    // The clock is moved to `time`, and the key is posted a moment into the wait.
    void KeyAt(uint8_t code, bool down, Clock::TimePoint time) {
        clock.Advance(time - clock.Now());
        keyAt_ = std::thread([code, down, hwnd = window_->Handle()] {
            std::this_thread::sleep_for(kIntoTheWait);
            Post(hwnd, down ? WM_KEYDOWN : WM_KEYUP, 0, Bits(code, down));
        });
    }
    void LoseFocus() { Post(window_->Handle(), WM_KILLFOCUS, 0, 0); }
    void Close() { Post(window_->Handle(), WM_CLOSE, 0, 0); }
    void Flood(int32_t events) {
        for (int32_t i = 0; i < events; ++i) {
            Key(DIK_D, i % 2 == 0);
        }
    }
    // The system's keyboard, as the thread's key state has it.
    bool Holds(uint8_t code) {
        const UINT key = ::MapVirtualKeyW(ScanCodeOf(code), MAPVK_VSC_TO_VK_EX);
        return key != 0 && (::GetKeyState(static_cast<int>(key)) & 0x8000) != 0;
    }
    uint32_t Pixel(int32_t x, int32_t y) { return window_->SentPixel(x, y); }
    int64_t PixelsSent() { return window_->PixelsSent(); }
    void Elapse(milliseconds time) { clock.ElapseForReal(time); }

    // From a thread, a moment into the wait: the window invalidated (the
    // system then paints it) or a close request posted; a key posted ends a
    // rest that outlasts it by seconds.
    void RaiseDuringWait(HostRaise raise) {
        const HWND hwnd = window_->Handle();
        raiser_.Start(
            [raise, hwnd] {
                if (raise == HostRaise::kExpose) {
                    if (::InvalidateRect(hwnd, nullptr, FALSE) == 0) {
                        ADD_FAILURE() << "InvalidateRect failed: " << ::GetLastError();
                    }
                } else {
                    Post(hwnd, WM_CLOSE, 0, 0);
                }
            },
            [hwnd] { Post(hwnd, WM_KEYDOWN, 0, Bits(DIK_SPACE, true)); });
    }
    void EndRaise() { raiser_.End(); }

    HostedClock clock;

  private:
    static constexpr milliseconds kIntoTheWait = RaiseIntoWait::kIntoTheWait;

    // A key message's lParam as the keyboard sends it: the scan code in bits
    // 16 to 23, the extended bit 24, and on a release the transition bits.
    static LPARAM Bits(uint8_t code, bool down) {
        const uint32_t scan = ScanCodeOf(code);
        uint32_t bits = 1u | ((scan & 0xFFu) << 16) | ((scan & 0xE000u) != 0 ? 1u << 24 : 0u);
        if (!down) {
            bits |= 3u << 30;
        }
        return static_cast<LPARAM>(bits);
    }

    static void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (::PostMessageW(hwnd, message, wParam, lParam) == 0) {
            ADD_FAILURE() << "PostMessageW failed: " << ::GetLastError();
        }
    }

    std::unique_ptr<Win32Window> window_;
    std::thread keyAt_;
    RaiseIntoWait raiser_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, WindowConformance, Win32Harness);

} // namespace platform::testing
