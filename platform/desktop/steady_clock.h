// The desktop's clock: the machine's monotonic clock, and sleeps on it.
#pragma once

#include "platform/system/clock.h"

namespace platform {

// std::chrono::steady_clock and std::this_thread::sleep_until.
class SteadyClock final : public Clock {
  public:
    TimePoint Now() override;
    void SleepUntil(TimePoint deadline) override;
};

} // namespace platform
