// What a graphics device needs of the window it draws into: the size of its
// client area, and a way to show a finished frame there. Every backend's
// window implements it.
//
// Called by Direct3DDevice8 only: ClientSize from CreateDevice, WantsFrame and
// ShowFrame from Present. None may call back into the device.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// A rectangle of a frame: columns x1 .. x2 - 1 of rows y1 .. y2 - 1.
struct FrameRect {
    int32_t x1, y1, x2, y2;
};

// A finished X8R8G8B8 frame, `pitch` pixels from one row to the next. When
// `whole` is false, only the `changed` rectangles differ from the frame last
// offered to ShowFrame (none: the same picture again); when true, any pixel
// may have changed.
struct FrameView {
    const uint32_t* pixels;
    int32_t width, height, pitch;
    bool whole;
    std::span<const FrameRect> changed;
};

class DeviceWindow {
  public:
    virtual ~DeviceWindow() = default;

    // The client area in pixels (the back buffer's size when the device is
    // asked for a 0 x 0 one).
    virtual void ClientSize(int32_t& width, int32_t& height) const = 0;

    // Whether a frame finished now would be put on screen. A window shows at
    // most one frame per display refresh; the device does not draw the frames
    // in between, which nobody would see. True also when ShowFrame would fail,
    // so that the failure is reported. Reads the backend's clock; never blocks.
    virtual bool WantsFrame() const = 0;

    // Shows a finished frame. The pixels stay valid only for the call. A
    // window that skips a frame offered keeps its changed rectangles for the
    // next one. Returns false when the frame could not be shown; the device
    // then fails Present. Never waits for the display.
    virtual bool ShowFrame(const FrameView& frame) = 0;
};

} // namespace platform
