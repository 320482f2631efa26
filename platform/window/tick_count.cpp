#include "platform/window/tick_count.h"

#include <chrono>

namespace platform {

// steady_clock's milliseconds, cut to 32 bits.
uint32_t TickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace platform
