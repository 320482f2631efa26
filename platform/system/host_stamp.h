// A host's stamp of an event on the window's clock: the one rule every
// backend's keys, focus changes, frames shown and controllers go by.
//
// Hosts count whole milliseconds in 32 bits (X11 and Wayland on the
// monotonic clock, Windows' tick count, the desktop library's ticks since it
// started). A backend hands over the host's count when the event came and
// its count when the backend read the event; the event's age is their
// difference, taken back from the window clock's now. An event came up to a
// millisecond after its stamp, so it is placed a millisecond later, never
// after now: no pass sees it before it came. A stamp from the future or more
// than a second old is on another clock (a virtual keyboard's own count, a
// count that wrapped while the queue stalled): it is taken as now. A host
// whose stamps are on the window's own clock already (the browser's
// performance.now()) goes by the same rule, its rounding for the millisecond.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/system/clock.h"

namespace platform {

struct HostStamp {
    uint32_t came; // the host's count when the event came
    uint32_t read; // the host's count when the backend read it
};

// The oldest stamp still taken for what it says.
constexpr uint32_t kOldestHostStampMs = 1000;

// The time of an event its host stamped `came` on the window's clock, whose
// now is `now`, the host's stamps being rounded down to `grain`: placed
// `grain` later, never after now; from the future or more than
// kOldestHostStampMs old, now.
inline Clock::TimePoint TimeOfClockStamp(Clock::TimePoint came, Clock::TimePoint now,
                                         std::chrono::nanoseconds grain) {
    if (came > now || now - came > std::chrono::milliseconds(kOldestHostStampMs)) {
        return now;
    }
    return std::min(now, came + grain);
}

// The time on the window's clock, whose now is `now`, of `stamp`.
inline Clock::TimePoint TimeOfHostStamp(HostStamp stamp, Clock::TimePoint now) {
    const uint32_t age = stamp.read - stamp.came; // wraps as the counts do
    if (age > kOldestHostStampMs) {
        return now;
    }
    return TimeOfClockStamp(now - std::chrono::milliseconds(age), now,
                            std::chrono::milliseconds(1));
}

} // namespace platform
