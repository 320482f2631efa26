#include "platform/null/fake_clock.h"

namespace platform {

// Jumps to the deadline.
void FakeClock::SleepUntil(TimePoint deadline) {
    ++sleeps_;
    if (deadline > now_) {
        now_ = deadline;
    } else {
        ++pastDeadlineSleeps_;
    }
}

} // namespace platform
