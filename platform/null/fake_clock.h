// A clock that stands still until it is moved: by Advance, or by sleeping on
// it, which jumps straight to the deadline. Tests and benchmarks run the
// paced loop on it at full speed, and its time is exactly what a real run's
// would be. An alarm set on it rings once the time has moved to it, from
// inside the call that moved it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/system/clock.h"

namespace platform {

class FakeClock final : public Clock {
  public:
    // The time it starts at: far from zero, as a machine's uptime is.
    static constexpr std::chrono::seconds kStart{1000};

    TimePoint Now() override { return now_; }

    // Moves the time on to `deadline` (never back) and counts the sleep.
    void SleepUntil(TimePoint deadline) override;

    // Moves the time on by `step` (a stall, when large).
    void Advance(std::chrono::nanoseconds step);

    // Runs `ring` once, when the time first reaches `at`; a later alarm
    // replaces it. Whatever `ring` touches must outlive the alarm.
    void SetAlarm(TimePoint at, std::function<void()> ring);

    // The calls of SleepUntil so far, and those of them whose deadline had
    // already passed (a pacer never makes one).
    int64_t Sleeps() const { return sleeps_; }
    int64_t PastDeadlineSleeps() const { return pastDeadlineSleeps_; }

  private:
    void RingIfDue();

    TimePoint now_{kStart};
    TimePoint alarm_{};
    std::function<void()> ring_;
    int64_t sleeps_ = 0;
    int64_t pastDeadlineSleeps_ = 0;
};

} // namespace platform
