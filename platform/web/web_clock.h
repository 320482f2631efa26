// The browser's clock: performance.now(), the same clock the page stamps its
// events with, read once a browser task (task_time.h); sleeping on it hands
// the page back to the browser until then.
#pragma once

#include "platform/system/clock.h"

namespace platform {

class WebClock final : public Clock {
  public:
    TimePoint Now() override;

    // Yields to the browser (the program is suspended through Asyncify) until
    // `deadline`; the page draws and takes events meanwhile.
    void SleepUntil(TimePoint deadline) override;

    // A time on this clock from milliseconds of performance.now(), and back.
    static TimePoint FromMilliseconds(double ms);
    static double ToMilliseconds(TimePoint time);
};

} // namespace platform
