#include <chrono>
#include <gtest/gtest.h>
#include <string>

#include "platform/null/fake_clock.h"
#include "platform/null/null_window.h"
#include "platform/pace/pacer.h"

namespace platform {
namespace {

using std::chrono::nanoseconds;
using TimePoint = Clock::TimePoint;

// A window that wants every frame: the pacer then sleeps before each pass.
struct EveryPass {
    explicit EveryPass(Clock& clock) : window(clock) {
        window.SetWantsFrames(NullWindow::WantsFrames::kEveryFrame);
    }
    NullWindow window;
};

struct RateCase {
    int32_t rate;
};

class PacerRate : public ::testing::TestWithParam<RateCase> {};

// Ten seconds of passes take exactly ten seconds, whatever the rounding of
// one period; every pass but the first sleeps once.
TEST_P(PacerRate, LongRunRateIsExact) {
    FakeClock clock;
    Pacer pacer(GetParam().rate, clock);
    EveryPass every(clock);
    const TimePoint start = clock.Now();
    const int passes = GetParam().rate * 10;
    for (int i = 0; i <= passes; ++i) {
        pacer.Wait(every.window);
    }
    EXPECT_EQ(clock.Now() - start, std::chrono::seconds(10));
    EXPECT_EQ(clock.Sleeps(), passes);
    EXPECT_EQ(clock.PastDeadlineSleeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, PacerRate,
                         ::testing::Values(RateCase{400}, RateCase{3}, RateCase{7}, RateCase{60}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.rate); });

// After a stall the late pass runs at once, then the schedule starts from
// there: every following pass waits a full period (no catch-up burst).
TEST(Pacer, NoBurstAfterStall) {
    FakeClock clock;
    Pacer pacer(400, clock);
    EveryPass every(clock);
    for (int i = 0; i < 10; ++i) {
        pacer.Wait(every.window);
    }
    clock.Advance(std::chrono::seconds(1));
    const int64_t sleepsBefore = clock.Sleeps();
    pacer.Wait(every.window);
    EXPECT_EQ(clock.Sleeps(), sleepsBefore);
    const TimePoint resumed = clock.Now();
    for (int i = 1; i <= 5; ++i) {
        pacer.Wait(every.window);
        EXPECT_EQ(clock.Sleeps(), sleepsBefore + i);
        EXPECT_EQ(clock.Now() - resumed, nanoseconds(2'500'000) * i);
    }
}

// A pass or two late keeps the schedule: the next passes come on the old grid.
TEST(Pacer, SmallLatenessKeepsSchedule) {
    FakeClock clock;
    Pacer pacer(400, clock);
    EveryPass every(clock);
    const TimePoint start = clock.Now();
    pacer.Wait(every.window);
    pacer.Wait(every.window);                                    // at 2.5 ms
    clock.Advance(start + nanoseconds(9'000'000) - clock.Now()); // due at 5 ms, 4 ms late
    pacer.Wait(every.window);
    EXPECT_EQ(clock.Now(), start + nanoseconds(9'000'000));
    pacer.Wait(every.window); // due at 7.5 ms, already past: no sleep
    pacer.Wait(every.window); // due at 10 ms
    EXPECT_EQ(clock.Now(), start + nanoseconds(10'000'000));
}

// A replay shown eight times as fast runs its 3200 passes a second on a
// 60 Hz window: the 53 passes due at each refresh are not taken for a stall.
TEST(Pacer, AFastRateRunsThePassesOfARefreshBackToBack) {
    FakeClock clock;
    Pacer pacer(3200, clock);
    NullWindow window(clock);
    const TimePoint start = clock.Now();
    int passes = 0;
    while (clock.Now() - start < std::chrono::seconds(1)) {
        pacer.Wait(window);
        ++passes;
    }
    EXPECT_NEAR(passes, 3200, 60);
}

// A rest that an event ends a second later passes over the 399 passes
// between, and the pacer counts them. (A rest begins in a pass that put its
// frame.)
TEST(Pacer, CountsThePassesARestPassesOver) {
    FakeClock clock;
    Pacer pacer(400, clock);
    EveryPass every(clock);
    pacer.Wait(every.window);
    const uint32_t pixel = 0;
    ASSERT_TRUE(every.window.ShowFrame(FrameView{&pixel, 1, 1, 1, true, {}}));
    every.window.PumpMessages();
    every.window.RestUntilInput();
    every.window.PressKeyAt(17, true, clock.Now() + std::chrono::seconds(1));
    pacer.Wait(every.window);
    EXPECT_EQ(pacer.PassesSkipped(), 399);
}

TEST(Pacer, RefusesRateThatIsNotPositive) {
    FakeClock clock;
    for (const int32_t rate : {0, -400}) {
        EXPECT_THROW(Pacer(rate, clock), std::invalid_argument) << rate;
    }
}

} // namespace
} // namespace platform
