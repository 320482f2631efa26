#include "platform/pace/fixed_rate_grid.h"

#include <stdexcept>
#include <string>

namespace platform {

namespace {

using Nanos = std::chrono::nanoseconds;
constexpr int64_t kNanosPerSecond = 1'000'000'000;

// Refuses a count that is not positive, naming it.
int32_t Positive(int32_t value, const char* what) {
    if (value <= 0) {
        throw std::invalid_argument(std::string("FixedRateGrid: ") + what +
                                    " must be positive, got " + std::to_string(value));
    }
    return value;
}

} // namespace

FixedRateGrid::FixedRateGrid(int32_t ticksPerSecond, int32_t lateTicksBeforeRestart)
    : rate_(Positive(ticksPerSecond, "ticks per second")),
      lateTicks_(Positive(lateTicksBeforeRestart, "late ticks before a restart")) {}

// Moves the start so the next tick keeps its deadline at the new spacing.
void FixedRateGrid::SetRate(int32_t ticksPerSecond) {
    const TimePoint next = NextDeadline();
    rate_ = Positive(ticksPerSecond, "ticks per second");
    if (started_) {
        epoch_ = next - Nanos(kNanosPerSecond / rate_);
        tick_ = 0;
    }
}

// Tick `tick` counted from the start, exact to the nanosecond.
FixedRateGrid::TimePoint FixedRateGrid::DeadlineOf(int64_t tick) const {
    const int64_t whole = tick / rate_;
    const int64_t part = tick % rate_;
    return epoch_ + Nanos(whole * kNanosPerSecond + part * kNanosPerSecond / rate_);
}

// Starts the grid, steps it on, or restarts it when far behind.
void FixedRateGrid::Take(TimePoint now) {
    if (!started_) {
        started_ = true;
        epoch_ = now;
        tick_ = 0;
        return;
    }
    ++tick_;
    if (now >= DeadlineOf(tick_ + lateTicks_)) {
        epoch_ = now;
        tick_ = 0;
    }
}

} // namespace platform
