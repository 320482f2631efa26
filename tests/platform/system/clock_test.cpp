#include "platform/null/fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform {
namespace {

// The tick count is the clock's whole milliseconds, cut to 32 bits.
TEST(Clock, TickCountIsWholeMillisecondsThatWrapAt32Bits) {
    FakeClock clock;
    EXPECT_EQ(clock.TickCount(), 1'000'000u);
    clock.Advance(std::chrono::microseconds(2999));
    EXPECT_EQ(clock.TickCount(), 1'000'002u) << "parts of a millisecond do not count";
    clock.Advance(std::chrono::milliseconds(int64_t{1} << 32));
    EXPECT_EQ(clock.TickCount(), 1'000'002u) << "49.7 days later the count has wrapped";
}

} // namespace
} // namespace platform
