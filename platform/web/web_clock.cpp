#include "platform/web/web_clock.h"

#include "platform/web/page_calls.h"
#include "platform/web/task_time.h"

namespace platform {

Clock::TimePoint WebClock::FromMilliseconds(double ms) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::duration<double, std::milli>(ms)));
}

double WebClock::ToMilliseconds(TimePoint time) {
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

// performance.now() as a time point, as this task first read it.
Clock::TimePoint WebClock::Now() {
    return FromMilliseconds(task_time::Now());
}

// Sleeps through the page until the deadline, at least. The clock is read
// afresh: a deadline the task's time has not reached may have come already.
void WebClock::SleepUntil(TimePoint deadline) {
    const double until = ToMilliseconds(deadline);
    for (double now = task_time::ReadAfresh(); now < until; now = task_time::ReadAfresh()) {
        stickgame_web_sleep(until - now); // a browser timer may fire a little early
    }
}

} // namespace platform
