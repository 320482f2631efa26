// The DirectX8 root object: it makes the keyboard's DirectInput8, the
// Direct3D8 entry object, and the events devices signal.
//
// It is built on the backend's System and the program's one Window, which it
// hands to what it makes: the keyboard hears that window's keys through its
// message pump, the device paces Present on the system's clock. Everything
// happens on the main thread. The system and the window must outlive the
// root, and the root every object made from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/d3d8/direct3d8.h"
#include "platform/dinput8/directinput8.h"
#include "platform/events/directx_event8.h"
#include "platform/events/event_registry.h"
#include "platform/system/system.h"
#include "platform/types.h"

namespace platform {

// How the platform runs the program.
struct PlatformOptions {
    // Present holds the loop to a fixed pass rate; off for benchmarks and
    // soak runs that want the loop as fast as it goes.
    bool pacePresent = true;
    // That rate: a replay shown faster or slower changes it.
    int32_t passesPerSecond = kPresentRate;
    // Every pass draws its frame (a replay checks the pictures of its passes).
    bool drawEveryPass = false;
    // Where the keyboard hears its keys: null for the window's message pump,
    // else a KeySource between the pump and the keyboard (a replay recording
    // or playing them), which must outlive the keyboard.
    KeySource* keys = nullptr;
};

class DirectX8 {
  public:
    DirectX8(System& system, Window& window, PlatformOptions options = {});

    // Set-up: the Direct3D8 object, knowing the desktop's display mode.
    // D3DERR_NOTAVAILABLE when the system cannot tell the mode (LastError
    // says why).
    HRESULT Direct3DCreate(std::unique_ptr<Direct3D8>& out);

    // Set-up: the DirectInput8 object for the window's keyboard.
    HRESULT DirectInputCreate(std::unique_ptr<DirectInput8>& out);

    // Set-up: a new event whose signals call `sink`->DXCallback(handle) from
    // inside the window's message pump. A positive handle; 0 when `sink` is
    // null.
    int32_t CreateEvent(DirectXEvent8* sink);

    const PlatformOptions& Options() const { return options_; }
    EventRegistry& Events() { return events_; }
    const std::string& LastError() const { return lastError_; }

  private:
    System& system_;
    Window& window_;
    PlatformOptions options_;
    EventRegistry events_;
    std::string lastError_;
};

} // namespace platform
