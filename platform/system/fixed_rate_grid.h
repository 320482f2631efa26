// A fixed-rate grid of ticks on a monotonic clock: tick k is due at
// start + k / rate, computed from the start each time, so rounding never
// accumulates and the long-run rate is exact. A tick taken late keeps the
// grid; one taken `lateTicksBeforeRestart` or more ticks after its deadline
// (the process was suspended, the window was dragged, a debugger stopped it)
// restarts the grid from then, so there is no burst of catch-up ticks.
//
// Two uses: the pacer holds the game loop to 400 passes a second on one, and
// each window puts at most one frame per display refresh on screen on
// another. The grid only decides; it neither reads the clock nor sleeps.
#pragma once

#include <cstdint>

#include "platform/system/clock.h"

namespace platform {

class FixedRateGrid {
  public:
    using TimePoint = Clock::TimePoint;

    // `ticksPerSecond` must be positive (std::invalid_argument otherwise);
    // so must `lateTicksBeforeRestart`. The first tick taken starts the grid.
    FixedRateGrid(int32_t ticksPerSecond, int32_t lateTicksBeforeRestart);

    // Called when the rate changes (a window moved to another display): the
    // next tick stays due when it was, the ones after it follow the new rate.
    void SetRate(int32_t ticksPerSecond);

    // Whether a tick may be taken at `now`: always before the first one,
    // then from the next tick's deadline on.
    bool Due(TimePoint now) const { return !started_ || now >= NextDeadline(); }

    // Whether the first tick has been taken.
    bool Started() const { return started_; }

    // The deadline of the next tick (once the grid has started).
    TimePoint NextDeadline() const { return DeadlineOf(tick_ + 1); }

    // The deadline of the tick taken last (once the grid has started).
    TimePoint LastDeadline() const { return DeadlineOf(tick_); }

    // Takes the next tick at `now`, which must be Due; restarts the grid at
    // `now` when that is too late (see above).
    void Take(TimePoint now);

    // Called after a rest (nothing changed for a while): the ticks whose
    // deadlines fell before `time` are passed over, keeping the grid's phase,
    // so that the next tick is the first due at or after `time`. Nothing
    // before the grid has started or when `time` is not ahead of it.
    void SkipTo(TimePoint time);

    // Called when the display says when it refreshes next: moves the grid's
    // phase so that a tick falls at `next`, keeping the ticks taken (the next
    // one is the first of the new phase more than half a tick after the last
    // one taken). Before the first tick, the first one becomes due at `next`.
    void Align(TimePoint next);

    // The time between two ticks, in nanoseconds.
    int64_t Period() const;

  private:
    TimePoint DeadlineOf(int64_t tick) const;

    int32_t rate_;
    int32_t lateTicks_;
    bool started_ = false;
    TimePoint epoch_{};
    int64_t tick_ = 0;
};

} // namespace platform
