#include "platform/directx8/directx8.h"

namespace platform {

DirectX8::DirectX8(System& system, Window& window, PlatformOptions options)
    : system_(system), window_(window), options_(options) {}

// Reads the desktop mode of the window's display for the Direct3D8 object.
// The software device always draws X8R8G8B8 and the window converts to what
// the screen holds, so that is the format reported.
HRESULT DirectX8::Direct3DCreate(std::unique_ptr<Direct3D8>& out) {
    out.reset();
    DisplayMode mode;
    if (!system_.DesktopMode(window_, mode, lastError_)) {
        return D3DERR_NOTAVAILABLE;
    }
    D3DDISPLAYMODE desktop;
    desktop.Width = static_cast<uint32_t>(mode.width);
    desktop.Height = static_cast<uint32_t>(mode.height);
    desktop.RefreshRate = mode.refreshRate > 0 ? static_cast<uint32_t>(mode.refreshRate) : 0;
    desktop.Format = D3DFMT_X8R8G8B8;
    const PresentPacing pacing{options_.pacePresent, options_.passesPerSecond,
                               options_.drawEveryPass};
    out = std::make_unique<Direct3D8>(desktop, system_.Time(), pacing);
    return D3D_OK;
}

HRESULT DirectX8::DirectInputCreate(std::unique_ptr<DirectInput8>& out) {
    KeySource* keys = options_.keys;
    if (keys == nullptr) {
        keys = &window_;
    }
    out = std::make_unique<DirectInput8>(window_, *keys, events_);
    return DI_OK;
}

int32_t DirectX8::CreateEvent(DirectXEvent8* sink) {
    return events_.Create(sink);
}

} // namespace platform
