#include "platform/pace/pacer.h"

namespace platform {

Pacer::Pacer(int32_t passesPerSecond, Clock& clock)
    : clock_(clock), grid_(passesPerSecond, kLatePassesBeforeResync) {}

// Sleeps until this pass's deadline, or takes the pass at once when late.
void Pacer::Wait() {
    const Clock::TimePoint now = clock_.Now();
    if (grid_.Due(now)) {
        grid_.Take(now);
        return;
    }
    const Clock::TimePoint deadline = grid_.NextDeadline();
    clock_.SleepUntil(deadline);
    grid_.Take(deadline);
}

} // namespace platform
