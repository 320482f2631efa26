// Decides which of the frames offered to the window are put on screen: at
// most one per refresh of the display. Offered up to 400 times a second, most
// frames are skipped; the shown ones follow absolute deadlines one refresh
// apart, so the shown rate matches the display exactly, and after a pause the
// schedule restarts instead of showing a burst.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

class PresentThrottle {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Called by Window when it learns the display's refresh rate (at creation
    // and when the window moves to another display). A rate of 0 or less
    // (unknown) counts as 60 Hz.
    void SetRefreshRate(int32_t hertz);

    // Called by Window::ShowFrame with the current time. True when this frame
    // is to be shown; the next one is then due a refresh later.
    bool Due(TimePoint now);

    // Whether Due(now) would be true, without taking the frame.
    bool Ready(TimePoint now) const { return !started_ || now >= next_; }

  private:
    std::chrono::nanoseconds interval_{1'000'000'000 / 60};
    bool started_ = false;
    TimePoint next_{};
};

} // namespace platform
