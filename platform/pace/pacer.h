// Paces a loop at a fixed number of passes per second of game time, waking
// only once per display refresh.
//
// Each pass has an absolute deadline on a FixedRateGrid, so the long-run rate
// is exact. A pass never starts before its deadline, but the passes that are
// due run back to back: when the loop is ahead, Wait() sleeps until the later
// of the next pass's deadline and the window's next refresh, and on waking
// the passes due by then follow one another at once, the last of them drawing
// the frame (the ones before would be replaced before the display showed
// them). Each pass's game time, its deadline, goes to the window, whose pump
// then hands on only the key events stamped by then: input reaches the pass
// whose game time it falls in, never an earlier one.
//
// When the loop falls far behind (the process was suspended, the machine was
// busy, a debugger stopped it) the schedule restarts from now, so there is no
// burst of catch-up passes afterwards.
//
// The clock is injected: the backend's (a fake one in tests).
#pragma once

#include <cstdint>

#include "platform/system/clock.h"
#include "platform/system/device_window.h"
#include "platform/system/fixed_rate_grid.h"

namespace platform {

class Pacer {
  public:
    // How far behind its deadline a pass may start before the schedule is
    // restarted from now: a tenth of a second at 400 passes a second, more
    // than the passes of one refresh at any display rate down to 10 Hz. At a
    // faster rate (a replay played faster) it is a tenth of a second's
    // passes: the passes of one refresh must never count as a stall.
    static constexpr int32_t kLatePassesBeforeResync = 40;
    static constexpr int32_t LatePassesBeforeResync(int32_t passesPerSecond) {
        return passesPerSecond / 10 > kLatePassesBeforeResync ? passesPerSecond / 10
                                                              : kLatePassesBeforeResync;
    }

    // `passesPerSecond` must be positive (std::invalid_argument otherwise).
    // The clock must outlive the pacer.
    Pacer(int32_t passesPerSecond, Clock& clock);

    // Called by Present before it draws: whether the next pass is due
    // already, so that a frame drawn now would be replaced by that pass's
    // before a refresh could show it. Reads the clock.
    bool Behind() const;

    // Called once per loop pass, from the one thread that runs the loop. The
    // first call starts the schedule and returns at once; each later call
    // takes the next pass, at once when it is due, else after `window` has
    // waited until the later of its deadline and the window's next frame.
    // Returns the pass's game time (its deadline).
    Clock::TimePoint Wait(DeviceWindow& window);

    // The deadline of the pass that the next Wait() takes.
    Clock::TimePoint NextDeadline() const { return grid_.NextDeadline(); }

    // The passes that rests have passed over so far: each was the still
    // world's pass again, so a count of the passes played adds them.
    int64_t PassesSkipped() const { return skipped_; }

  private:
    Clock& clock_;
    FixedRateGrid grid_;
    int64_t skipped_ = 0;
};

} // namespace platform
