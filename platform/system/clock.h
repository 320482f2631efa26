// The machine's monotonic clock, and sleeping until a point on it.
//
// Every reading of time in the platform goes through a Clock the backend
// provides: the desktop's is std::chrono::steady_clock, the null backend's a
// fake one that moves only when told to or when something sleeps on it.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    // The current time. Called on the main thread by the pacer, the window's
    // frame schedule and key stamps, and the tick count; never blocks.
    virtual TimePoint Now() = 0;

    // Blocks the calling thread until `deadline` (at least). Called by a
    // window's WaitUntil (inside Present) when it has no input to wake for,
    // only with a deadline in the future. It never spins.
    virtual void SleepUntil(TimePoint deadline) = 0;

    // The system's millisecond tick count: Now() in whole milliseconds, cut
    // to 32 bits (it wraps after 49.7 days).
    uint32_t TickCount();
};

} // namespace platform
