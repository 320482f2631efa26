#include "platform/system/fixed_rate_grid.h"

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

// The first tick at or after `time`, from a division, corrected for the
// rounding of DeadlineOf.
void FixedRateGrid::SkipTo(TimePoint time) {
    if (!started_ || time <= NextDeadline()) {
        return;
    }
    const int64_t elapsed = std::chrono::duration_cast<Nanos>(time - epoch_).count();
    int64_t tick = elapsed / kNanosPerSecond * rate_ +
                   (elapsed % kNanosPerSecond * rate_ + kNanosPerSecond - 1) / kNanosPerSecond;
    while (DeadlineOf(tick) < time) {
        ++tick;
    }
    while (tick > 0 && DeadlineOf(tick - 1) >= time) {
        --tick;
    }
    tick_ = tick - 1;
}

int64_t FixedRateGrid::Period() const {
    return kNanosPerSecond / rate_;
}

// Re-anchors the grid on `next` unless it is within a few microseconds of a
// tick of the grid already.
void FixedRateGrid::Align(TimePoint next) {
    const int64_t period = Period();
    if (!started_) {
        started_ = true;
        epoch_ = next - Nanos(period);
        tick_ = 0;
        return;
    }
    const int64_t offset = std::chrono::duration_cast<Nanos>(next - NextDeadline()).count();
    const int64_t phase = ((offset % period) + period) % period;
    constexpr int64_t kCloseEnough = 20'000; // 20 us
    if (phase < kCloseEnough || period - phase < kCloseEnough) {
        return;
    }
    // The first tick of the new phase more than half a tick after the last.
    const TimePoint after = LastDeadline() + Nanos(period / 2);
    const int64_t ahead = std::chrono::duration_cast<Nanos>(next - after).count();
    const int64_t steps = ahead > 0 ? (ahead - 1) / period : -((-ahead) / period + 1);
    const TimePoint first = next - Nanos(steps * period);
    epoch_ = first - Nanos(period);
    tick_ = 0;
}

} // namespace platform
