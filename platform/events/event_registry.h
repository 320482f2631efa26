// The events of DirectX8::CreateEvent: a handle for each sink, and a way to
// signal one. Signalling is a plain synchronous call of the sink on the
// caller's thread; the devices that signal do so from inside the window's
// message pump, so every callback runs on the main thread between loop passes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/events/directx_event8.h"

namespace platform {

class EventRegistry {
  public:
    // Called at set-up. Returns a fresh positive handle for `sink`, or 0 when
    // `sink` is null or the handles are used up. The sink must outlive its
    // handle (or be removed with Destroy first).
    int32_t Create(DirectXEvent8* sink);

    // Forgets the handle; later signals of it call nothing. Unknown: nothing.
    void Destroy(int32_t handle);

    // True for a handle made by Create and not destroyed.
    bool Known(int32_t handle) const;

    // Called by a device when its state changed. Calls the sink's
    // DXCallback(handle) before returning. Unknown handle: nothing.
    void Signal(int32_t handle);

  private:
    // Slot h - 1 holds the sink of handle h; null once destroyed.
    std::vector<DirectXEvent8*> sinks_;
};

} // namespace platform
