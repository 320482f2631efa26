// What a graphics device needs of the window it draws into: the size of its
// client area, a way to show a finished frame there, and the loop's sleep
// between display refreshes. Every backend's window implements it.
//
// Called by Direct3DDevice8 only: ClientSize from CreateDevice, the others
// from Present. None may call back into the device.
#pragma once

#include <cstdint>
#include <span>

#include "platform/system/clock.h"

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

    // When the window next wants a frame: its next display refresh on the
    // backend's clock (a time already past when it wants one now). The paced
    // loop sleeps until then, so it wakes once per refresh. Never blocks.
    virtual Clock::TimePoint NextFrameTime() const = 0;

    // The one call that blocks between passes: returns at `deadline`, or
    // sooner once a stop request (a signal) is pending, with `deadline`. A
    // backend whose key events are stamped when it reads them (the desktop's) wakes
    // for each event that arrives meanwhile, reads it in with its time, and
    // sleeps on; none of them is handed to a listener here. After the
    // program said the world is at rest (Window::RestUntilInput), the wait
    // has no deadline: it lasts until an event arrives and returns that
    // event's stamp when it is later than `deadline`, so that the game time
    // moves on to the pass the event falls in.
    virtual Clock::TimePoint WaitUntil(Clock::TimePoint deadline) = 0;

    // The game time the loop has reached: the deadline of the pass whose
    // message pump comes next. From then on the pump hands the listeners only
    // the key and focus events stamped at or before it, in order; later ones
    // wait for the pass whose time they fall in. Until it is first called,
    // every event is handed on.
    virtual void SetGameTime(Clock::TimePoint time) = 0;
};

} // namespace platform
