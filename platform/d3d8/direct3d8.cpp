/*
 * Answers what the desktop's display mode is and turns a request for a device into either a
 * Direct3DDevice8 or a refusal. CreateDevice first passes the flags and parameters through the two
 * checks below, then settles the back buffer's size, and only then builds the device. A refusal at
 * either stage returns before anything is written, so the caller's parameters and device pointer
 * stay as they were. The clock and pacing given to the constructor go unchanged to each device
 * made.
 */
#include "platform/d3d8/direct3d8.h"

#include "platform/d3d8/device.h"

namespace platform {

namespace {

constexpr uint32_t kVertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                       D3DCREATE_MIXED_VERTEXPROCESSING;
constexpr uint32_t kKnownBehavior =
    kVertexProcessing | D3DCREATE_FPU_PRESERVE | D3DCREATE_MULTITHREADED | D3DCREATE_PUREDEVICE;
constexpr uint32_t kLockableBackBuffer = 1; // D3DPRESENTFLAG_LOCKABLE_BACKBUFFER

// Exactly one kind of vertex processing, no unknown flag.
bool ValidBehavior(uint32_t flags) {
    const uint32_t processing = flags & kVertexProcessing;
    // Clearing the lowest set bit leaves zero only when a single bit was set: 0x40 & 0x3F is 0,
    // but 0x60 & 0x5F is 0x40, so two kinds together fail.
    const bool onlyOne = processing != 0 && (processing & (processing - 1)) == 0;
    return onlyOne && (flags & ~kKnownBehavior) == 0;
}

// What a windowed device sharing the desktop's format can take.
bool ValidWindowed(const D3DPRESENT_PARAMETERS& p, int32_t desktopFormat) {
    const bool format = p.BackBufferFormat == desktopFormat || p.BackBufferFormat == D3DFMT_UNKNOWN;
    const bool swap =
        p.SwapEffect >= D3DSWAPEFFECT_DISCARD && p.SwapEffect <= D3DSWAPEFFECT_COPY_VSYNC;
    // The sides are compared unsigned, so a huge value cannot turn negative in CreateDevice's
    // cast. Zero passes here, because it asks for the window's own size.
    return p.Windowed == 1 && format && p.BackBufferCount <= 1 && p.MultiSampleType == 0 && swap &&
           p.EnableAutoDepthStencil == 0 && p.AutoDepthStencilFormat == 0 &&
           (p.Flags & ~kLockableBackBuffer) == 0 && p.FullScreen_RefreshRateInHz == 0 &&
           p.FullScreen_PresentationInterval == 0 &&
           p.BackBufferWidth <= static_cast<uint32_t>(kMaxBackBufferSide) &&
           p.BackBufferHeight <= static_cast<uint32_t>(kMaxBackBufferSide);
}

} // namespace

Direct3D8::Direct3D8(const D3DDISPLAYMODE& desktop, Clock& clock, PresentPacing pacing)
    : desktop_(desktop), clock_(clock), pacing_(pacing) {}

HRESULT Direct3D8::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE& mode) const {
    if (adapter != 0) {
        return D3DERR_INVALIDCALL;
    }
    mode = desktop_;
    return D3D_OK;
}

HRESULT Direct3D8::CreateDevice(uint32_t adapter, int32_t deviceType, DeviceWindow* focusWindow,
                                uint32_t behaviorFlags, D3DPRESENT_PARAMETERS& parameters,
                                std::unique_ptr<Direct3DDevice8>& device) {
    DeviceWindow* window = parameters.hDeviceWindow ? parameters.hDeviceWindow : focusWindow;
    const bool type = deviceType == D3DDEVTYPE_HAL || deviceType == D3DDEVTYPE_REF;
    if (adapter != 0 || !type || window == nullptr || !ValidBehavior(behaviorFlags) ||
        !ValidWindowed(parameters, desktop_.Format)) {
        return D3DERR_INVALIDCALL;
    }
    int32_t width = static_cast<int32_t>(parameters.BackBufferWidth);
    int32_t height = static_cast<int32_t>(parameters.BackBufferHeight);
    // Each side is filled in by itself: 640 x 0 in an 800 x 600 client area becomes 640 x 600.
    if (width == 0 || height == 0) {
        int32_t clientWidth = 0;
        int32_t clientHeight = 0;
        window->ClientSize(clientWidth, clientHeight);
        width = width == 0 ? clientWidth : width;
        height = height == 0 ? clientHeight : height;
    }
    // Checked again because a side may now come from the window, which ValidWindowed never saw.
    if (width <= 0 || height <= 0 || width > kMaxBackBufferSide || height > kMaxBackBufferSide) {
        return D3DERR_INVALIDCALL;
    }
    device = std::make_unique<Direct3DDevice8>(*window, width, height, parameters.SwapEffect,
                                               clock_, pacing_);
    // Tells the caller what it got: a zero side, an unknown format or a count of 0 is replaced by
    // the real value.
    parameters.BackBufferWidth = static_cast<uint32_t>(width);
    parameters.BackBufferHeight = static_cast<uint32_t>(height);
    parameters.BackBufferFormat = desktop_.Format;
    parameters.BackBufferCount = 1;
    return D3D_OK;
}

} // namespace platform
