// The callback interface of an event made by DirectX8::CreateEvent. The main
// window implements it to hear that the keyboard changed.
#pragma once

#include <cstdint>

namespace platform {

class DirectXEvent8 {
  public:
    // Called by EventRegistry::Signal, on the main thread from inside the
    // window's message pump, with the handle of the signalled event. It may
    // read the device that signalled and may show a modal message box.
    virtual void DXCallback(int32_t eventid) = 0;

    virtual ~DirectXEvent8() = default;
};

} // namespace platform
