// The window rules on the Win32 backend, on a real window under the host
// (Wine in Xvfb in ./test.sh): the harness plays the host by posting key,
// focus and close messages to the window, as the system queues them, and
// reads the picture the window last sent. The window sleeps on the fake
// clock, so nothing can come while it waits and no event can end a rest.
#include <cstdlib>
#include <memory>

#include "platform/null/fake_clock.h"
#include "platform/win32/key_map.h"
#include "platform/win32/win32_window.h"
#include "tests/platform/system/window_conformance.h"

namespace platform::testing {

class Win32Harness {
  public:
    static constexpr bool kRestsOnEvents = false;
    static constexpr bool kHoldsKeys = false;
    static constexpr bool kRaisesInRests = false;

    Win32Harness() {
        std::string error;
        window_ = Win32Window::Create(clock, Win32Window::Waits::kOnClock, error);
        if (window_ == nullptr) {
            ADD_FAILURE() << error;
            std::abort();
        }
        window_->PumpMessages(); // whatever the system says about a new window
    }

    WindowCore& Window() { return *window_; }

    // A key message as the keyboard sends it: the scan code in bits 16 to
    // 23, the extended bit 24, and on a release the transition bits.
    void Key(uint8_t code, bool down) {
        const uint32_t scan = ScanCodeOf(code);
        uint32_t bits = 1u | ((scan & 0xFFu) << 16) | ((scan & 0xE000u) != 0 ? 1u << 24 : 0u);
        if (!down) {
            bits |= 3u << 30;
        }
        Post(down ? WM_KEYDOWN : WM_KEYUP, 0, static_cast<LPARAM>(bits));
    }
    void KeyAt(uint8_t, bool, Clock::TimePoint) {}
    void LoseFocus() { Post(WM_KILLFOCUS, 0, 0); }
    void Close() { Post(WM_CLOSE, 0, 0); }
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
    void Elapse(milliseconds time) { ElapseForReal(clock, time); }

    FakeClock clock;

  private:
    void Post(UINT message, WPARAM wParam, LPARAM lParam) {
        if (::PostMessageW(window_->Handle(), message, wParam, lParam) == 0) {
            ADD_FAILURE() << "PostMessageW failed: " << ::GetLastError();
        }
    }

    std::unique_ptr<Win32Window> window_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, WindowConformance, Win32Harness);

} // namespace platform::testing
