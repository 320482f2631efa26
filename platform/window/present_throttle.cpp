#include "platform/window/present_throttle.h"

namespace platform {

// One refresh of the display, in nanoseconds.
void PresentThrottle::SetRefreshRate(int32_t hertz) {
    const int64_t rate = hertz > 0 ? hertz : 60;
    interval_ = std::chrono::nanoseconds(1'000'000'000 / rate);
}

// Shows the first frame at once, then one per interval on a fixed grid.
bool PresentThrottle::Due(TimePoint now) {
    if (started_ && now < next_) {
        return false;
    }
    if (!started_ || now - next_ >= interval_) {
        next_ = now; // first frame, or more than a refresh late: start over
        started_ = true;
    }
    next_ += interval_;
    return true;
}

} // namespace platform
