// Paces a loop at a fixed number of passes per second.
//
// Each pass has an absolute deadline on a FixedRateGrid, so the long-run rate
// is exact. Wait() sleeps until the next deadline and never spins. When the
// loop falls two passes or more behind (the process was suspended, the window
// was dragged, a debugger stopped it) the schedule restarts from now, so
// there is no burst of catch-up passes afterwards.
//
// The clock is injected: the backend's (a fake one in tests).
#pragma once

#include <cstdint>

#include "platform/pace/fixed_rate_grid.h"
#include "platform/system/clock.h"

namespace platform {

class Pacer {
  public:
    // How far behind its deadline a pass may start before the schedule is
    // restarted from now.
    static constexpr int32_t kLatePassesBeforeResync = 2;

    // `passesPerSecond` must be positive (std::invalid_argument otherwise).
    // The clock must outlive the pacer.
    Pacer(int32_t passesPerSecond, Clock& clock);

    // Called once per loop pass, from the one thread that runs the loop; reads
    // the clock once. The first call starts the schedule and returns at once;
    // each later call returns at that pass's deadline (sleeping if it is still
    // ahead), or at once when the loop is late.
    void Wait();

    // The deadline of the pass that the next Wait() waits for.
    Clock::TimePoint NextDeadline() const { return grid_.NextDeadline(); }

  private:
    Clock& clock_;
    FixedRateGrid grid_;
};

} // namespace platform
