#include "platform/desktop/steady_clock.h"

#include <thread>

namespace platform {

// The machine's monotonic clock.
Clock::TimePoint SteadyClock::Now() {
    return std::chrono::steady_clock::now();
}

// Sleeps the thread until the deadline.
void SteadyClock::SleepUntil(TimePoint deadline) {
    std::this_thread::sleep_until(deadline);
}

} // namespace platform
