// Our own nearest-texel scale of a frame into a larger (or smaller) window,
// rectangle by rectangle, with the letterbox rule (letterbox.h): the picture
// as large as fits, aspect kept, centred, the bars black.
//
// Output pixel (x, y) of the picture's box shows the frame's texel whose
// area holds that pixel's centre. The column and row of each output pixel
// and the first output pixel of each frame column and row are tables made
// when the sizes change, so scaling a changed rectangle is a copy, and a row
// repeated by an upscale is copied once and then duplicated. No host library: it
// writes 32-bit pixels of the frame's own layout into any buffer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/letterbox/letterbox.h"
#include "platform/system/device_window.h"
#include "platform/system/frame_schedule.h"

namespace platform {

// The output rectangles a put wrote, for the window to send to its host.
struct PutRects {
    std::array<PixelRect, FramePut::kMaxRects> rects{};
    int32_t count = 0;

    std::span<const PixelRect> Rects() const {
        return std::span<const PixelRect>(rects.data(), static_cast<size_t>(count));
    }
};

class LetterboxScaler {
  public:
    // Called when the output or the frame changes size: the tables for the
    // pair (this allocates; nothing else does). Sizes must be positive.
    void Resize(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth, int32_t frameHeight);

    // Whether Resize was last called with these sizes.
    bool Fits(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth,
              int32_t frameHeight) const;

    // The output pixels showing frame rectangle `rect` (clamped to the
    // frame); empty when it covers no output pixel.
    PixelRect OutputOf(const FrameRect& rect) const;

    // Writes the output pixels of frame rectangle `rect` into `output`
    // (`outputPitch` pixels from one row to the next).
    void Scale(const FrameView& frame, const FrameRect& rect, uint32_t* output,
               int32_t outputPitch) const;

    // Paints the bars around the picture black.
    void ClearBars(uint32_t* output, int32_t outputPitch) const;

    // Writes what `put` shows of `frame` into `output` and returns the output
    // rectangles written: the whole output, bars cleared, when the put is
    // whole or `whole` (the output was just resized); else the pixels of
    // each rectangle that covers any, none when nothing changed.
    PutRects Put(const FrameView& frame, const FramePut& put, bool whole, uint32_t* output,
                 int32_t outputPitch) const;

  private:
    int32_t outputWidth_ = 0, outputHeight_ = 0, frameWidth_ = 0, frameHeight_ = 0;
    PixelRect box_{0, 0, 0, 0};
    std::vector<int32_t> sourceColumn_, sourceRow_; // per output pixel of the box
    std::vector<int32_t> firstColumn_, firstRow_;   // per frame texel, and one past
};

} // namespace platform
