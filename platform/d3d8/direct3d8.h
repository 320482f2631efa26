// Direct3D8: the entry object of the graphics API. It knows the desktop's
// display mode and creates the one kind of device this platform has, a
// software device that draws into a DeviceWindow.
//
// Called by the program's set-up, once: GetAdapterDisplayMode, then
// CreateDevice. Neither calls back.
#pragma once

#include "platform/d3d8/constants.h"
#include "platform/d3d8/device.h"
#include "platform/system/clock.h"
#include "platform/system/device_window.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>

namespace platform {

class Direct3DDevice8;

struct D3DDISPLAYMODE {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t RefreshRate = 0;
    int32_t Format = D3DFMT_UNKNOWN;
};

// The presentation parameters, in the old API's field order.
struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth = 0;
    uint32_t BackBufferHeight = 0;
    int32_t BackBufferFormat = D3DFMT_UNKNOWN;
    uint32_t BackBufferCount = 0;
    int32_t MultiSampleType = 0;
    int32_t SwapEffect = 0;
    DeviceWindow* hDeviceWindow = nullptr;
    int32_t Windowed = 0;
    int32_t EnableAutoDepthStencil = 0;
    int32_t AutoDepthStencilFormat = 0;
    uint32_t Flags = 0;
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t FullScreen_PresentationInterval = 0;
};

class Direct3D8 {
  public:
    // `desktop` is the display mode the windowed device shares; `pacing`
    // says how every device's Present holds the loop to its passes a second
    // on `clock`, which must outlive every device.
    Direct3D8(const D3DDISPLAYMODE& desktop, Clock& clock, PresentPacing pacing);
    // The same at kPresentRate, each frame drawn only when the window would show it.
    Direct3D8(const D3DDISPLAYMODE& desktop, Clock& clock, bool pacePresent)
        : Direct3D8(desktop, clock, PresentPacing{.pace = pacePresent}) {}

    // The current display mode of `adapter` (only adapter 0 exists).
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE& mode) const;

    // A windowed software device drawing into `focusWindow` (or the parameters'
    // hDeviceWindow when set). A 0 x 0 back buffer takes the window's client
    // size; parameters a windowed device cannot honour are refused with
    // D3DERR_INVALIDCALL.
    HRESULT CreateDevice(uint32_t adapter, int32_t deviceType, DeviceWindow* focusWindow,
                         uint32_t behaviorFlags, D3DPRESENT_PARAMETERS& parameters,
                         std::unique_ptr<Direct3DDevice8>& device);

  private:
    D3DDISPLAYMODE desktop_;
    Clock& clock_;
    PresentPacing pacing_;
};

} // namespace platform
