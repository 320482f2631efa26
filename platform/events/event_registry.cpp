#include "platform/events/event_registry.h"

#include <cstddef>
#include <limits>

namespace platform {

// Hands out the next handle; handles are never reused.
int32_t EventRegistry::Create(DirectXEvent8* sink) {
    if (sink == nullptr ||
        sinks_.size() >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return 0;
    }
    sinks_.push_back(sink);
    return static_cast<int32_t>(sinks_.size());
}

// Clears the handle's slot.
void EventRegistry::Destroy(int32_t handle) {
    if (Known(handle)) {
        sinks_[static_cast<std::size_t>(handle) - 1] = nullptr;
    }
}

// Whether the handle names a live sink.
bool EventRegistry::Known(int32_t handle) const {
    return handle > 0 && static_cast<std::size_t>(handle) <= sinks_.size() &&
           sinks_[static_cast<std::size_t>(handle) - 1] != nullptr;
}

// Calls the handle's sink with the handle.
void EventRegistry::Signal(int32_t handle) {
    if (Known(handle)) {
        sinks_[static_cast<std::size_t>(handle) - 1]->DXCallback(handle);
    }
}

} // namespace platform
