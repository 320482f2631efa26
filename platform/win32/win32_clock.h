// The Windows clock: QueryPerformanceCounter for the time, a waitable timer
// to sleep until a deadline (the system rounds such waits up to whole
// milliseconds; the pacer's deadlines are a refresh apart, so that is fine).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/win32/windows_api.h"

#include "platform/system/clock.h"

namespace platform {

class QpcClock final : public Clock {
  public:
    // The counter's frequency and a timer of its own; Ready() says whether
    // the system gave both.
    QpcClock();
    ~QpcClock() override;
    QpcClock(const QpcClock&) = delete;
    QpcClock& operator=(const QpcClock&) = delete;

    // Empty when the clock works, else what the system refused.
    const std::string& Problem() const { return problem_; }

    TimePoint Now() override;
    void SleepUntil(TimePoint deadline) override;

  private:
    int64_t frequency_ = 1;
    HANDLE timer_ = nullptr;
    std::string problem_;
};

// Arms the waitable `timer` to ring `left` from now (at once when it is not
// positive). False when the system refuses.
bool ArmTimer(HANDLE timer, std::chrono::nanoseconds left);

} // namespace platform
