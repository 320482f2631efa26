#include "platform/pace/pacer.h"

#include <stdexcept>
#include <string>
#include <thread>

namespace platform {

namespace {

using Nanos = std::chrono::nanoseconds;
constexpr int64_t kNanosPerSecond = 1'000'000'000;

} // namespace

// The monotonic clock of the machine.
PaceClock::TimePoint SteadyPaceClock::Now() {
    return std::chrono::steady_clock::now();
}

// Sleeps the thread until the deadline.
void SteadyPaceClock::SleepUntil(TimePoint deadline) {
    std::this_thread::sleep_until(deadline);
}

// Checks the rate; the schedule starts with the first Wait().
Pacer::Pacer(int32_t passesPerSecond, PaceClock& clock) : rate_(passesPerSecond), clock_(clock) {
    if (passesPerSecond <= 0) {
        throw std::invalid_argument("Pacer: passes per second must be positive, got " +
                                    std::to_string(passesPerSecond));
    }
}

// The absolute deadline of pass `pass` counted from the epoch, exact to the
// nanosecond without accumulated rounding.
PaceClock::TimePoint Pacer::DeadlineOf(int64_t pass) const {
    const int64_t whole = pass / rate_;
    const int64_t part = pass % rate_;
    return epoch_ + Nanos(whole * kNanosPerSecond + part * kNanosPerSecond / rate_);
}

// Sleeps until this pass's deadline, or restarts the schedule when far behind.
void Pacer::Wait() {
    const PaceClock::TimePoint now = clock_.Now();
    if (!started_) {
        started_ = true;
        epoch_ = now;
        pass_ = 0;
        return;
    }
    ++pass_;
    const PaceClock::TimePoint deadline = DeadlineOf(pass_);
    if (now < deadline) {
        clock_.SleepUntil(deadline);
        return;
    }
    if (now > DeadlineOf(pass_ + kLatePassesBeforeResync)) {
        epoch_ = now;
        pass_ = 0;
    }
}

PaceClock::TimePoint Pacer::NextDeadline() const {
    return DeadlineOf(pass_ + 1);
}

} // namespace platform
