// The window rules on the null backend: the test plays its host directly.
#include "platform/null/fake_clock.h"
#include "platform/null/null_window.h"
#include "tests/platform/system/window_conformance.h"

namespace platform::testing {

struct NullHarness {
    static constexpr bool kRestsOnEvents = true;
    static constexpr bool kHoldsKeys = true;
    // A rest with nothing set up ends at once: nothing to raise during one.
    static constexpr bool kRaisesInRests = false;

    FakeClock clock;
    NullWindow window{clock};

    WindowCore& Window() { return window; }
    void Key(uint8_t code, bool down) { window.PressKey(code, down); }
    void KeyAt(uint8_t code, bool down, Clock::TimePoint time) {
        window.PressKeyAt(code, down, time);
    }
    void LoseFocus() { window.LoseFocus(); }
    void Close() { window.RequestClose(); }
    void Flood(int32_t events) {
        for (int32_t i = 0; i < events; ++i) {
            window.PressKey(DIK_D, i % 2 == 0);
        }
    }
    bool Holds(uint8_t code) { return window.Holds(code); }
    int64_t PixelsSent() { return window.PixelsPut(); }
    void Elapse(milliseconds time) { clock.Advance(time); }
    uint32_t Pixel(int32_t x, int32_t y) {
        const std::vector<uint32_t>& picture = window.LastFrame();
        return picture.at(static_cast<size_t>(y * window.LastWidth() + x));
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Null, WindowConformance, NullHarness);

// A host's coarse stamp that falls before the event ahead of it (Windows'
// whole milliseconds) is placed at that event's time: in order, not earlier.
using NullWindowOrder = WindowConformance<NullHarness>;
TEST_F(NullWindowOrder, AnEventStampedBeforeTheOneAheadOfItIsPlacedAtItsTime) {
    const Clock::TimePoint now = host.clock.Now() + milliseconds(10);
    host.KeyAt(DIK_W, true, now);
    host.KeyAt(DIK_A, true, now - milliseconds(1));
    PumpAt(now + kPass);
    EXPECT_EQ(heard.events, (std::vector<int32_t>{DIK_W, DIK_A}));
    EXPECT_EQ(heard.times, (std::vector<Clock::TimePoint>{now, now}));
}

} // namespace platform::testing
