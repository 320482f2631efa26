// SDL's event timestamps on the window's clock.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/system/clock.h"

namespace platform {

// The time on `now`'s clock of an SDL timestamp, `ticks` being SDL's
// milliseconds at `now`. SDL counts whole milliseconds, so the event came up
// to a millisecond after its stamp: it is placed a millisecond later (never
// after `now`), so that no pass sees it before it came.
inline Clock::TimePoint StampOf(uint32_t timestamp, Clock::TimePoint now, uint32_t ticks) {
    const uint32_t age = ticks - timestamp; // wraps as SDL's ticks do
    return now - std::chrono::milliseconds(age > 0 ? age - 1 : 0);
}

} // namespace platform
