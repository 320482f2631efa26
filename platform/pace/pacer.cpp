#include "platform/pace/pacer.h"

#include <algorithm>

namespace platform {

namespace {

// The whole passes of `period` nanoseconds in `span`, to the nearest.
int64_t Passes(Clock::TimePoint::duration span, int64_t period) {
    const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
    return (nanos + period / 2) / period;
}

} // namespace

Pacer::Pacer(int32_t passesPerSecond, Clock& clock)
    : clock_(clock), grid_(passesPerSecond, LatePassesBeforeResync(passesPerSecond)) {}

// The next pass's deadline has come (never before the first pass).
bool Pacer::Behind() const {
    return grid_.Started() && grid_.Due(clock_.Now());
}

// Takes the next pass when due; else sleeps to the later of its deadline and
// the window's next refresh first. A wait that was a rest ends with the stamp
// of the event that woke it: the passes before it (the same pass repeated)
// are passed over, and the game goes on at the pass the event falls in.
Clock::TimePoint Pacer::Wait(DeviceWindow& window) {
    Clock::TimePoint now = clock_.Now();
    if (!grid_.Due(now)) {
        Clock::TimePoint deadline = grid_.NextDeadline();
        const Clock::TimePoint wake = std::max(deadline, window.NextFrameTime());
        const Clock::TimePoint resumed = window.WaitUntil(wake);
        if (resumed > wake) {
            grid_.SkipTo(resumed);
            skipped_ += Passes(grid_.NextDeadline() - deadline, grid_.Period());
            deadline = grid_.NextDeadline();
            window.WaitUntil(std::max(deadline, window.NextFrameTime()));
        }
        // Back early only for a stop request: the pass still counts from its deadline.
        now = std::max(clock_.Now(), deadline);
    }
    grid_.Take(now);
    return grid_.LastDeadline();
}

} // namespace platform
