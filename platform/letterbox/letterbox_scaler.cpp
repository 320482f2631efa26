#include "platform/letterbox/letterbox_scaler.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// For each of `output` pixels, the texel of `source` holding its centre; and
// for each texel (and one past the last) the first pixel showing it or a
// later one.
void MakeAxis(int32_t output, int32_t source, std::vector<int32_t>& texelOf,
              std::vector<int32_t>& firstOf) {
    texelOf.assign(static_cast<size_t>(output), 0);
    firstOf.assign(static_cast<size_t>(source) + 1, output);
    int32_t next = 0; // the next texel whose first pixel is still unknown
    for (int32_t d = 0; d < output; ++d) {
        const int64_t texel = (2 * static_cast<int64_t>(d) + 1) * source / (2 * int64_t{output});
        texelOf[static_cast<size_t>(d)] = static_cast<int32_t>(texel);
        for (; next <= texel; ++next) {
            firstOf[static_cast<size_t>(next)] = d;
        }
    }
}

} // namespace

// The box and both axes' tables.
void LetterboxScaler::Resize(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth,
                             int32_t frameHeight) {
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    box_ = Letterbox(outputWidth, outputHeight, frameWidth, frameHeight);
    MakeAxis(box_.width, frameWidth, sourceColumn_, firstColumn_);
    MakeAxis(box_.height, frameHeight, sourceRow_, firstRow_);
}

bool LetterboxScaler::Fits(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth,
                           int32_t frameHeight) const {
    return outputWidth == outputWidth_ && outputHeight == outputHeight_ &&
           frameWidth == frameWidth_ && frameHeight == frameHeight_;
}

// The box pixels from the first of x1 to the first of x2, likewise rows.
PixelRect LetterboxScaler::OutputOf(const FrameRect& rect) const {
    if (box_.width <= 0 || box_.height <= 0) {
        return {0, 0, 0, 0};
    }
    const auto column = [this](int32_t x) {
        return firstColumn_[static_cast<size_t>(std::clamp(x, 0, frameWidth_))];
    };
    const auto row = [this](int32_t y) {
        return firstRow_[static_cast<size_t>(std::clamp(y, 0, frameHeight_))];
    };
    const int32_t x1 = column(rect.x1), x2 = column(rect.x2);
    const int32_t y1 = row(rect.y1), y2 = row(rect.y2);
    if (x2 <= x1 || y2 <= y1) {
        return {0, 0, 0, 0};
    }
    return {box_.x + x1, box_.y + y1, x2 - x1, y2 - y1};
}

// Row by row: a row showing the same frame row as the one above is a copy of it.
void LetterboxScaler::Scale(const FrameView& frame, const FrameRect& rect, uint32_t* output,
                            int32_t outputPitch) const {
    const PixelRect out = OutputOf(rect);
    const size_t bytes = static_cast<size_t>(out.width) * sizeof(uint32_t);
    const bool sameWidth = box_.width == frameWidth_;
    const uint32_t* previous = nullptr;
    int32_t previousRow = -1;
    for (int32_t y = out.y; y < out.y + out.height; ++y) {
        uint32_t* target = output + static_cast<ptrdiff_t>(y) * outputPitch + out.x;
        const int32_t row = sourceRow_[static_cast<size_t>(y - box_.y)];
        if (row == previousRow) {
            std::memcpy(target, previous, bytes);
            continue;
        }
        const uint32_t* source = frame.pixels + static_cast<ptrdiff_t>(row) * frame.pitch;
        const int32_t first = out.x - box_.x;
        if (sameWidth) {
            std::memcpy(target, source + first, bytes);
        } else {
            const int32_t* column = sourceColumn_.data() + first;
            for (int32_t x = 0; x < out.width; ++x) {
                target[x] = source[column[x]];
            }
        }
        previous = target;
        previousRow = row;
    }
}

// The rows above and below the box, and the columns beside it.
void LetterboxScaler::ClearBars(uint32_t* output, int32_t outputPitch) const {
    const auto fill = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
        for (int32_t row = y; row < y + height && width > 0; ++row) {
            std::fill_n(output + static_cast<ptrdiff_t>(row) * outputPitch + x, width, 0u);
        }
    };
    fill(0, 0, outputWidth_, box_.y);
    fill(0, box_.y + box_.height, outputWidth_, outputHeight_ - box_.y - box_.height);
    fill(0, box_.y, box_.x, box_.height);
    fill(box_.x + box_.width, box_.y, outputWidth_ - box_.x - box_.width, box_.height);
}

// Everything, or rectangle by rectangle those that show on the output.
PutRects LetterboxScaler::Put(const FrameView& frame, const FramePut& put, bool whole,
                              uint32_t* output, int32_t outputPitch) const {
    PutRects sent;
    if (put.whole || whole) {
        ClearBars(output, outputPitch);
        Scale(frame, FrameRect{0, 0, frame.width, frame.height}, output, outputPitch);
        sent.rects[0] = PixelRect{0, 0, outputWidth_, outputHeight_};
        sent.count = 1;
        return sent;
    }
    for (const FrameRect& rect : put.Rects()) {
        const PixelRect out = OutputOf(rect);
        if (out.width > 0) {
            Scale(frame, rect, output, outputPitch);
            sent.rects[static_cast<size_t>(sent.count++)] = out;
        }
    }
    return sent;
}

} // namespace platform
