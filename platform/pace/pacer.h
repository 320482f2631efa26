// Paces a loop at a fixed number of passes per second.
//
// Each pass has an absolute deadline, start + k / rate, counted on a monotonic
// clock, so rounding never accumulates and the long-run rate is exact. Wait()
// sleeps until the next deadline and never spins. When the loop falls more
// than two passes behind (the process was suspended, the window was dragged,
// a debugger stopped it) the schedule restarts from now, so there is no burst
// of catch-up passes afterwards.
//
// The clock is injected: the game uses SteadyPaceClock, tests a fake one.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// The time source and sleeper a Pacer runs on.
class PaceClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~PaceClock() = default;

    // The current time. Called by Pacer::Wait once per call.
    virtual TimePoint Now() = 0;

    // Blocks the calling thread until `deadline` (at least). Called by
    // Pacer::Wait at most once per call, only with a deadline in the future.
    virtual void SleepUntil(TimePoint deadline) = 0;
};

// std::chrono::steady_clock and std::this_thread::sleep_until.
class SteadyPaceClock final : public PaceClock {
  public:
    TimePoint Now() override;
    void SleepUntil(TimePoint deadline) override;
};

class Pacer {
  public:
    // How far behind its deadline a pass may start before the schedule is
    // restarted from now.
    static constexpr int32_t kLatePassesBeforeResync = 2;

    // `passesPerSecond` must be positive (std::invalid_argument otherwise).
    // The clock must outlive the pacer.
    Pacer(int32_t passesPerSecond, PaceClock& clock);

    // Called once per loop pass, from the one thread that runs the loop.
    // The first call starts the schedule and returns at once; each later call
    // returns at that pass's deadline (sleeping if it is still ahead), or at
    // once when the loop is late.
    void Wait();

    // The deadline of the pass that the next Wait() waits for.
    PaceClock::TimePoint NextDeadline() const;

  private:
    PaceClock::TimePoint DeadlineOf(int64_t pass) const;

    int32_t rate_;
    PaceClock& clock_;
    bool started_ = false;
    PaceClock::TimePoint epoch_{};
    int64_t pass_ = 0;
};

} // namespace platform
