// The window's clock in a harness whose host keeps real time (an X server, a
// compositor, Windows): it stands still as a fake clock does, so that a
// window's waits and passes come out the same on every run, but once time is
// let pass for real (or a harness sets it going from a host event's time) it
// runs on with the steady clock until it is next moved or stopped.
// A host stamps an event on its own clock and the window takes the event's
// age from the host's count when the pump reads it: the moment between
// letting time pass and that pump (milliseconds, on a loaded machine) counts
// on both clocks, and the stamp comes out where the event came.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/null/fake_clock.h"

namespace platform::testing {

class HostedClock final : public Clock {
  public:
    TimePoint Now() override {
        if (!running_) {
            return fake_.Now();
        }
        return from_ + (std::chrono::steady_clock::now() - since_);
    }
    void SleepUntil(TimePoint deadline) override {
        Stop();
        fake_.SleepUntil(deadline);
    }
    void Advance(std::chrono::nanoseconds step) {
        Stop();
        fake_.Advance(step);
    }

    bool Running() const { return running_; }

    // Lets `time` pass for real; the clock goes on from where it stood by
    // what passed, and keeps running.
    void ElapseForReal(std::chrono::milliseconds time) {
        RunFrom(Now(), std::chrono::steady_clock::now());
        std::this_thread::sleep_for(time);
    }

    // Runs on from `from`, which the steady clock's `since` stands for.
    void RunFrom(TimePoint from, std::chrono::steady_clock::time_point since) {
        Stop();
        from_ = from;
        since_ = since;
        running_ = true;
    }

    // Stands still where it has run to.
    void Stop() {
        if (running_) {
            const TimePoint now = Now();
            running_ = false;
            fake_.Advance(std::max(now - fake_.Now(), std::chrono::nanoseconds(0)));
        }
    }

  private:
    FakeClock fake_;
    bool running_ = false;
    TimePoint from_{};
    std::chrono::steady_clock::time_point since_{};
};

} // namespace platform::testing
