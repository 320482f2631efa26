// The window core's timing rules that a backend asks of it rather than keeps
// itself: a host's millisecond stamp on the window's clock, how long a wait
// may last while a game controller that cannot be waited on is connected, and
// when the display refreshes after a frame it says it showed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/null/fake_clock.h"
#include "platform/system/host_stamp.h"
#include "platform/system/window_core.h"

namespace platform {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A window core with a host that has nothing: only the core's rules run.
class BareWindow final : public WindowCore {
  public:
    explicit BareWindow(Clock& clock) : WindowCore(clock) {}
    void Show() override {}
    using WindowCore::HostFrameShown;
    using WindowCore::HostRefreshRate;
    using WindowCore::WaitDeadline;

  private:
    void TakeHostEvents() override {}
    bool WaitForHost(std::optional<Clock::TimePoint> /*deadline*/) override { return false; }
    bool PutFrame(const FrameView& /*frame*/, const FramePut& /*put*/) override { return true; }
    bool PutIcon(const uint32_t* /*argb*/, int32_t /*width*/, int32_t /*height*/) override {
        return true;
    }
    void ReadHostKeys(HostKeys& down) override { down.reset(); }
    bool PutFullScreen(bool /*on*/) override { return true; }
};

} // namespace

TEST(WindowCore, AControllerThatCannotBeWaitedOnIsLookedAtOnceARefresh) {
    FakeClock clock;
    BareWindow window(clock);
    const Clock::TimePoint now = clock.Now();
    const Clock::TimePoint soon = now + milliseconds(5);
    const Clock::TimePoint late = now + milliseconds(500);
    struct Case {
        int32_t hertz;
        std::optional<Clock::TimePoint> deadline;
        bool looks;
        std::optional<Clock::TimePoint> expected;
    };
    const Case cases[] = {
        {60, std::nullopt, false, std::nullopt}, // a rest with nothing to look at
        {60, late, false, late},
        {60, std::nullopt, true, now + microseconds(16666)},
        {60, late, true, now + microseconds(16666)},
        {60, soon, true, soon},
        {144, std::nullopt, true, now + microseconds(6944)},
    };
    for (const Case& c : cases) {
        window.HostRefreshRate(c.hertz);
        const std::optional<Clock::TimePoint> until = window.WaitDeadline(c.deadline, c.looks);
        ASSERT_EQ(until.has_value(), c.expected.has_value()) << c.hertz << " Hz";
        if (until.has_value()) {
            EXPECT_LE(std::chrono::abs(*until - *c.expected), microseconds(1)) << c.hertz << " Hz";
        }
    }
}

TEST(WindowCore, TheNextRefreshIsAPeriodAfterTheFrameTheDisplayShowed) {
    FakeClock clock;
    BareWindow window(clock);
    const std::vector<uint32_t> pixels(640 * 480, 0);
    ASSERT_TRUE(window.ShowFrame(FrameView{pixels.data(), 640, 480, 640, true, {}}));
    window.HostFrameShown(clock.Now() + milliseconds(3));
    const auto next = window.NextFrameTime() - clock.Now();
    EXPECT_LE(std::chrono::abs(next - microseconds(3000 + 16666)), microseconds(1));
}

} // namespace platform

namespace platform {

// A host's millisecond stamp on the window's clock: its age taken back from
// now, a millisecond later than it says, and now when it cannot be a stamp
// of this host's clock.
TEST(HostStamp, IsItsAgeBeforeNowLessTheMillisecondItMayHaveComeAfter) {
    const Clock::TimePoint now = Clock::TimePoint{} + std::chrono::hours(1);
    struct Case {
        uint32_t came, read;
        int64_t expectedAgoMs;
    };
    const Case cases[] = {
        {500, 500, 0},        // read as it came
        {499, 500, 0},        // within its millisecond
        {470, 500, 29},       // 30 ms old
        {0xFFFFFFF0u, 5, 20}, // across the count's wrap
        {0, 1000, 999},       // the oldest taken as it says
        {0, 1001, 0},         // older: another clock, taken as now
        {600, 500, 0},        // from the future: taken as now
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeOfHostStamp(HostStamp{c.came, c.read}, now),
                  now - std::chrono::milliseconds(c.expectedAgoMs))
            << c.came << " read at " << c.read;
    }
}

} // namespace platform
