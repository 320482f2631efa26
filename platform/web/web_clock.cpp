#include "platform/web/web_clock.h"

#include <emscripten.h>

#include "platform/web/page_calls.h"

namespace platform {

Clock::TimePoint WebClock::FromMilliseconds(double ms) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::duration<double, std::milli>(ms)));
}

double WebClock::ToMilliseconds(TimePoint time) {
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

// performance.now() as a time point.
Clock::TimePoint WebClock::Now() {
    return FromMilliseconds(emscripten_get_now());
}

// Sleeps through the page until the deadline, at least.
void WebClock::SleepUntil(TimePoint deadline) {
    const double until = ToMilliseconds(deadline);
    for (double now = emscripten_get_now(); now < until; now = emscripten_get_now()) {
        stickgame_web_sleep(until - now); // a browser timer may fire a little early
    }
}

} // namespace platform
