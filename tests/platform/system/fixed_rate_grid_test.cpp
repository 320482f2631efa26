#include <chrono>
#include <gtest/gtest.h>
#include <string>

#include "platform/system/fixed_rate_grid.h"

namespace platform {
namespace {

using std::chrono::microseconds;
using TimePoint = FixedRateGrid::TimePoint;

// Counts the ticks taken when one is asked for every `step` for `span`.
int Taken(FixedRateGrid& grid, TimePoint& now, microseconds step, microseconds span) {
    int taken = 0;
    for (const TimePoint end = now + span; now < end; now += step) {
        if (grid.Due(now)) {
            grid.Take(now);
            ++taken;
        }
    }
    return taken;
}

struct RateCase {
    int32_t hertz;
};

class GridRates : public ::testing::TestWithParam<RateCase> {};

// Asked 400 times a second, a window's grid takes as many frames as the
// display refreshes.
TEST_P(GridRates, TakesOneTickPerPeriod) {
    FixedRateGrid grid(GetParam().hertz, 1);
    TimePoint now{std::chrono::seconds(5)};
    EXPECT_EQ(Taken(grid, now, microseconds(2500), std::chrono::seconds(1)), GetParam().hertz);
}

INSTANTIATE_TEST_SUITE_P(Displays, GridRates,
                         ::testing::Values(RateCase{60}, RateCase{144}, RateCase{50}),
                         [](const auto& info) { return "Hz" + std::to_string(info.param.hertz); });

// After a pause the first tick is due at once, then one per period again.
TEST(FixedRateGrid, NoBurstAfterPause) {
    FixedRateGrid grid(60, 1);
    TimePoint now{std::chrono::seconds(5)};
    Taken(grid, now, microseconds(2500), std::chrono::seconds(1));
    now += std::chrono::seconds(2);
    ASSERT_TRUE(grid.Due(now));
    grid.Take(now);
    EXPECT_EQ(Taken(grid, now, microseconds(2500), microseconds(16'000)), 0);
}

// A tick less late than the restart allows keeps the grid; one as late
// restarts it.
TEST(FixedRateGrid, RestartsOnlyWhenLateByTheAllowedTicks) {
    const std::chrono::nanoseconds period(2'500'000);
    const TimePoint start{std::chrono::seconds(1)};
    FixedRateGrid grid(400, 2);
    grid.Take(start);
    grid.Take(start + period + period * 2 - std::chrono::nanoseconds(1)); // just under 2 late
    EXPECT_EQ(grid.NextDeadline(), start + period * 2) << "kept the grid";
    grid.Take(start + period * 4); // due at 2, two periods late
    EXPECT_EQ(grid.NextDeadline(), start + period * 5) << "restarted from then";
}

// A new rate keeps the next deadline and spaces the ones after it anew.
TEST(FixedRateGrid, NewRateKeepsTheNextDeadline) {
    FixedRateGrid grid(60, 1);
    const TimePoint start{std::chrono::seconds(1)};
    grid.Take(start);
    const TimePoint next = grid.NextDeadline();
    grid.SetRate(100);
    EXPECT_EQ(grid.NextDeadline(), next);
    grid.Take(next);
    EXPECT_EQ(grid.NextDeadline(), next + std::chrono::milliseconds(10));
}

TEST(FixedRateGrid, RefusesCountsThatAreNotPositive) {
    EXPECT_THROW(FixedRateGrid(0, 1), std::invalid_argument);
    EXPECT_THROW(FixedRateGrid(60, 0), std::invalid_argument);
    FixedRateGrid grid(60, 1);
    EXPECT_THROW(grid.SetRate(-1), std::invalid_argument);
}

} // namespace
} // namespace platform
