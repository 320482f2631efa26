#include <chrono>
#include <gtest/gtest.h>
#include <string>

#include "platform/window/present_throttle.h"

namespace platform {
namespace {

using std::chrono::microseconds;
using TimePoint = PresentThrottle::TimePoint;

// Counts the frames shown when one is offered every `step` for `span`.
int Shown(PresentThrottle& throttle, TimePoint& now, microseconds step, microseconds span) {
    int shown = 0;
    for (const TimePoint end = now + span; now < end; now += step) {
        shown += throttle.Due(now) ? 1 : 0;
    }
    return shown;
}

struct RefreshCase {
    int32_t hertz;
    int expectedPerSecond;
};

class ThrottleRates : public ::testing::TestWithParam<RefreshCase> {};

// Offered 400 times a second, the window shows as many frames as the display
// refreshes.
TEST_P(ThrottleRates, ShowsOneFramePerRefresh) {
    PresentThrottle throttle;
    throttle.SetRefreshRate(GetParam().hertz);
    TimePoint now{std::chrono::seconds(5)};
    EXPECT_EQ(Shown(throttle, now, microseconds(2500), std::chrono::seconds(1)),
              GetParam().expectedPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Displays, ThrottleRates,
                         ::testing::Values(RefreshCase{60, 60}, RefreshCase{144, 144},
                                           RefreshCase{0, 60}),
                         [](const auto& info) { return "Hz" + std::to_string(info.param.hertz); });

// After a pause the first frame shows at once, then one per refresh again.
TEST(PresentThrottle, NoBurstAfterPause) {
    PresentThrottle throttle;
    throttle.SetRefreshRate(60);
    TimePoint now{std::chrono::seconds(5)};
    Shown(throttle, now, microseconds(2500), std::chrono::seconds(1));
    now += std::chrono::seconds(2);
    EXPECT_TRUE(throttle.Due(now));
    EXPECT_EQ(Shown(throttle, now, microseconds(2500), microseconds(16'000)), 0);
}

} // namespace
} // namespace platform
