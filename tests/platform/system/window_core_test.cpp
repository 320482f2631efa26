// The window core's timing rules that a backend asks of it rather than keeps
// itself: a host's millisecond stamp on the window's clock, how long a wait
// may last while a game controller that cannot be waited on is connected, and
// when the display refreshes after a frame it says it showed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/null/fake_clock.h"
#include "platform/system/host_stamp.h"
#include "platform/system/window_core.h"

namespace platform {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A host that has nothing: only the core's rules run. Its waits end as
// `end` says, and are kept; its controllers need looks when `looks`.
class BareDriver final : public HostDriver {
  public:
    void TakeHostEvents() override {}
    WaitEnd WaitForHost(const HostWait& wait) override {
        waits.push_back(wait);
        return end;
    }
    bool ControllersNeedLooks() const override { return looks; }
    HostPut PutFrame(const FrameView& /*frame*/, const FramePut& /*put*/) override {
        return std::nullopt;
    }
    HostPut PutIcon(const uint32_t* /*argb*/, int32_t /*width*/, int32_t /*height*/) override {
        return std::nullopt;
    }
    void ReadHostKeys(HostKeys& down) override { down.reset(); }
    bool PutFullScreen(bool /*on*/) override { return true; }

    WaitEnd end = WaitEnd::kNothingComes;
    bool looks = false;
    std::vector<HostWait> waits;
};

class BareWindow final : public WindowCore {
  public:
    explicit BareWindow(Clock& clock) : WindowCore(clock, driver_) {}
    void Show() override {}
    using WindowCore::Sink;
    using WindowCore::WaitDeadline;

    BareDriver driver_;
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
        window.Sink().HostRefreshRate(c.hertz);
        const std::optional<Clock::TimePoint> until = window.WaitDeadline(c.deadline, c.looks);
        ASSERT_EQ(until.has_value(), c.expected.has_value()) << c.hertz << " Hz";
        if (until.has_value()) {
            EXPECT_LE(std::chrono::abs(*until - *c.expected), microseconds(1)) << c.hertz << " Hz";
        }
    }
}

// A driver is told what its wait needs as values: when it ends and how long
// that is, whether to look at the controllers, and the next refresh unless a
// frame is wanted now. A wait its host's timer ended has the window's clock at
// its end (a clock that stands still has not moved); with a controller that
// cannot be waited on, each wait ends a refresh later at the latest.
TEST(WindowCore, AWaitIsToldItsEndAndTheNextRefreshAndEndsWithTheClockThere) {
    FakeClock clock;
    BareWindow window(clock);
    window.driver_.end = WaitEnd::kTimedOut;
    const std::vector<uint32_t> pixels(640 * 480, 0);
    ASSERT_TRUE(window.ShowFrame(FrameView{pixels.data(), 640, 480, 640, true, {}}));
    const Clock::TimePoint start = clock.Now();
    const Clock::TimePoint refresh = window.NextFrameTime();
    EXPECT_EQ(window.WaitUntil(start + milliseconds(5)), start + milliseconds(5));
    ASSERT_EQ(window.driver_.waits.size(), 1u);
    const HostWait& timed = window.driver_.waits[0];
    EXPECT_EQ(timed.until, start + milliseconds(5));
    EXPECT_EQ(timed.left, milliseconds(5));
    EXPECT_FALSE(timed.lookAtControllers);
    EXPECT_EQ(timed.nextFrame, refresh);
    EXPECT_EQ(clock.Now(), start + milliseconds(5)) << "the clock stayed where the wait began";

    window.driver_.waits.clear();
    window.driver_.looks = true;
    clock.Advance(milliseconds(20));
    ASSERT_TRUE(window.WantsFrame());
    const Clock::TimePoint from = clock.Now();
    EXPECT_EQ(window.WaitUntil(from + milliseconds(100)), from + milliseconds(100));
    EXPECT_EQ(clock.Now(), from + milliseconds(100));
    ASSERT_EQ(window.driver_.waits.size(), 7u) << "a look once a refresh in 100 ms";
    const HostWait& looking = window.driver_.waits[0];
    ASSERT_TRUE(looking.until.has_value());
    EXPECT_LE(std::chrono::abs(*looking.until - (from + microseconds(16666))), microseconds(1));
    EXPECT_TRUE(looking.lookAtControllers);
    EXPECT_FALSE(looking.nextFrame.has_value()) << "a frame is wanted now";
}

// A rate in thousandths of a hertz (a Wayland output's) is taken to the
// nearest hertz; none said is the default 60.
TEST(WindowCore, ARateInMilliHertzIsTakenToTheNearestHertz) {
    FakeClock clock;
    BareWindow window(clock);
    struct Case {
        int32_t milliHertz;
        std::chrono::nanoseconds period;
    };
    const Case cases[] = {
        {59940, std::chrono::nanoseconds(1000000000 / 60)},
        {143856, std::chrono::nanoseconds(1000000000 / 144)},
        {30000, std::chrono::nanoseconds(1000000000 / 30)},
        {0, std::chrono::nanoseconds(1000000000 / 60)},
    };
    for (const Case& c : cases) {
        window.Sink().HostRefreshMilliHertz(c.milliHertz);
        const std::optional<Clock::TimePoint> look = window.WaitDeadline(std::nullopt, true);
        ASSERT_TRUE(look.has_value());
        EXPECT_LE(std::chrono::abs(*look - clock.Now() - c.period), microseconds(1))
            << c.milliHertz << " mHz";
    }
}

TEST(WindowCore, TheNextRefreshIsAPeriodAfterTheFrameTheDisplayShowed) {
    FakeClock clock;
    BareWindow window(clock);
    const std::vector<uint32_t> pixels(640 * 480, 0);
    ASSERT_TRUE(window.ShowFrame(FrameView{pixels.data(), 640, 480, 640, true, {}}));
    window.Sink().HostFrameShown(clock.Now() + milliseconds(3));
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

// A stamp on the window's own clock (the browser's) goes by the same rule:
// its rounding later, never after now, and now when it cannot be this clock's.
TEST(HostStamp, OnTheWindowsClockIsPlacedByTheSameRule) {
    using std::chrono::microseconds;
    const Clock::TimePoint now = Clock::TimePoint{} + std::chrono::hours(1);
    struct Case {
        microseconds ago;
        microseconds expectedAgo;
    };
    const Case cases[] = {
        {microseconds(0), microseconds(0)},               // read as it came
        {microseconds(400), microseconds(0)},             // within its rounding
        {microseconds(30'300), microseconds(29'300)},     // 30.3 ms old
        {microseconds(1'000'000), microseconds(999'000)}, // the oldest taken as it says
        {microseconds(1'000'100), microseconds(0)},       // older: taken as now
        {microseconds(-5'000), microseconds(0)},          // from the future: taken as now
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeOfClockStamp(now - c.ago, now, std::chrono::milliseconds(1)),
                  now - c.expectedAgo)
            << c.ago.count() << " us ago";
    }
}

} // namespace platform
