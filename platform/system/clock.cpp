#include "platform/system/clock.h"

namespace platform {

// The clock's milliseconds, cut to 32 bits.
uint32_t Clock::TickCount() {
    const auto since = Now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace platform
