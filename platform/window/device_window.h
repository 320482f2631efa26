// What a graphics device needs of the window it draws into: the size of its
// client area, and a way to show a finished frame there. The SDL window
// implements it for the real game; tests implement it with a plain buffer.
//
// Called by Direct3DDevice8 only: ClientSize from CreateDevice, WantsFrame and
// ShowFrame from Present. None may call back into the device.
#pragma once

#include <cstdint>

namespace platform {

class DeviceWindow {
  public:
    virtual ~DeviceWindow() = default;

    // The client area in pixels (the back buffer's size when the device is
    // asked for a 0 x 0 one).
    virtual void ClientSize(int32_t& width, int32_t& height) const = 0;

    // Whether a frame finished now would be put on screen. A window shows at
    // most one frame per display refresh; the device does not draw the frames
    // in between, which nobody would see. True also when ShowFrame would fail,
    // so that the failure is reported.
    virtual bool WantsFrame() const = 0;

    // Shows a finished X8R8G8B8 frame, `pitch` pixels from one row to the next.
    // The pixels stay valid only for the call. Returns false when the frame
    // could not be shown; the device then fails Present.
    virtual bool ShowFrame(const uint32_t* pixels, int32_t width, int32_t height,
                           int32_t pitch) = 0;
};

} // namespace platform
