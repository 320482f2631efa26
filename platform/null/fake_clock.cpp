#include "platform/null/fake_clock.h"

#include <utility>

namespace platform {

// Jumps to the deadline.
void FakeClock::SleepUntil(TimePoint deadline) {
    ++sleeps_;
    if (deadline > now_) {
        now_ = deadline;
    } else {
        ++pastDeadlineSleeps_;
    }
    RingIfDue();
}

// Moves on and rings a due alarm.
void FakeClock::Advance(std::chrono::nanoseconds step) {
    now_ += step;
    RingIfDue();
}

// Sets the alarm, ringing it at once if its time has come.
void FakeClock::SetAlarm(TimePoint at, std::function<void()> ring) {
    alarm_ = at;
    ring_ = std::move(ring);
    RingIfDue();
}

// Rings the alarm, once, if the time has reached it.
void FakeClock::RingIfDue() {
    if (ring_ && now_ >= alarm_) {
        const std::function<void()> ring = std::move(ring_);
        ring_ = nullptr;
        ring();
    }
}

} // namespace platform
