// The window rules on the browser backend, built with Emscripten and run
// under node: the web window on the page calls of platform/web/page_*.js,
// the page a stand-in (stand_in_page.js) through which the harness plays the
// host with stamped events. The window runs on a fake clock; an event's stamp is its
// time on that clock in milliseconds, as the page stamps on performance.now().
// A key the page reports while the program rests ends the rest, as a key in
// the page does.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/null/fake_clock.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_window.h"
#include "tests/platform/system/window_conformance.h"

namespace platform::testing {

class WebHarness {
  public:
    static constexpr bool kRestsOnEvents = true;
    // No DOM call says which keys are down: the window keeps what the page's
    // keyboard said, and the stand-in's keyboard holds what it pressed. The
    // stand-in raises nothing unasked.
    static constexpr bool kHoldsKeys = true;
    static constexpr bool kRaisesInRests = false;

    // A new window on the stand-in page, with nothing left queued before it.
    WebHarness() {
        EM_ASM({ stickgameStandIn.reset(); });
        std::string error;
        window_ = WebWindow::Create(clock, error);
        if (window_ == nullptr) {
            ADD_FAILURE() << error;
            std::abort();
        }
        EM_ASM({ stickgameStandIn.opened(); });
    }

    // The window under test.
    WindowCore& Window() { return *window_; }

    // A key pressed or released now, as the keyboard reports it.
    void Key(uint8_t code, bool down) {
        EM_ASM({ stickgameStandIn.key($0, $1 != 0, $2); }, code, down ? 1 : 0, Ms(clock.Now()));
    }
    // One stamped `time` that the page reports once the program waits for it,
    // suspended: the rest really hands the page back, and the key resumes it.
    // By then the clock is at `time`, as it would be on the page's.
    void KeyAt(uint8_t code, bool down, Clock::TimePoint time) {
        EM_ASM({ stickgameStandIn.keyWhileWaiting($0, $1 != 0, $2); }, code, down ? 1 : 0,
               Ms(time));
        if (time > clock.Now()) {
            clock.Advance(time - clock.Now());
        }
    }
    // The page's blur, now.
    void LoseFocus() {
        EM_ASM({ stickgameStandIn.focusLost($0); }, Ms(clock.Now()));
    }
    // The page's pagehide, now.
    void Close() {
        EM_ASM({ stickgameStandIn.close($0); }, Ms(clock.Now()));
    }
    // D pressed and released, `events` changes in all.
    void Flood(int32_t events) {
        for (int32_t i = 0; i < events; ++i) {
            Key(DIK_D, i % 2 == 0);
        }
    }
    // Whether the stand-in's keyboard holds `code` down.
    bool Holds(uint8_t code) {
        return EM_ASM_INT({ return stickgameStandIn.holds($0) ? 1 : 0; }, code) != 0;
    }
    // The page's stamps are given with each event, on the fake clock.
    void Elapse(milliseconds time) { clock.Advance(time); }
    // The pixels the page put on its canvas so far.
    int64_t PixelsSent() {
        sent_ += EM_ASM_INT({ return stickgameStandIn.takeSent(); });
        return sent_;
    }
    // The canvas's R, G, B, A bytes at (x, y) as an X8R8G8B8 pixel.
    uint32_t Pixel(int32_t x, int32_t y) {
        const auto rgba =
            static_cast<uint32_t>(EM_ASM_INT({ return stickgameStandIn.pixel($0, $1); }, x, y));
        return ((rgba & 0xFFu) << 16) | (rgba & 0xFF00u) | ((rgba >> 16) & 0xFFu);
    }

    FakeClock clock;

  private:
    // A time on the clock as the page's stamp.
    static double Ms(Clock::TimePoint time) { return WebClock::ToMilliseconds(time); }

    std::unique_ptr<WebWindow> window_;
    int64_t sent_ = 0;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Web, WindowConformance, WebHarness);

} // namespace platform::testing

// Ends the process with the tests' result itself: a rest suspends main, and
// once it resumes, what main returns reaches no one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
