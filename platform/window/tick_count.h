// The system's millisecond tick count.
#pragma once

#include <cstdint>

namespace platform {

// Called by the game at any time, from any thread. Milliseconds on the
// machine's monotonic clock, as a 32-bit count that wraps after 49.7 days.
uint32_t TickCount();

} // namespace platform
