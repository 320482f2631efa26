// Scaling a picture to a texture's size.
//
// Point sampling takes, for target texel d of D, source texel
// floor((d + 0.5) * S / D), computed exactly in integers. Linear sampling
// places texel centres at +0.5 on both grids, blends the two nearest source
// texels each way with 8-bit weights, and clamps at the edges. No filtering
// copies the picture to the top-left and leaves the rest transparent black.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/image.h"

namespace platform::image {

namespace {

// One axis of a linear sample: the two source texels and the second's weight.
struct Tap {
    int32_t first, second;
    uint32_t weight; // 0 to 256
};

// Where texel (x, y) lies in a picture `width` texels wide; x, y and width
// are never negative here (sides are checked first, loops count up from 0).
size_t TexelIndex(int32_t x, int32_t y, int32_t width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

// How many texels a width x height picture holds (both sides checked first).
size_t TexelCount(int32_t width, int32_t height) {
    return TexelIndex(0, height, width);
}

// Refuses a call no texture can come of; not a fault of the file.
HRESULT Refuse(LoadFailure& failure, std::string text) {
    return FailLoad(failure, D3DERR_INVALIDCALL, LoadProblem::kOther, std::move(text));
}

// True for a side the device can hold.
bool SideFits(int32_t side) {
    return side >= 1 && side <= kMaxTextureSize;
}

// Refuses a malformed source or an unusable target size.
HRESULT CheckArguments(const Image& source, int32_t width, int32_t height, LoadFailure& failure) {
    if (!SideFits(source.width) || !SideFits(source.height) ||
        source.pixels.size() != TexelCount(source.width, source.height)) {
        return Refuse(failure, "source picture of " + std::to_string(source.width) + " x " +
                                   std::to_string(source.height) + " with " +
                                   std::to_string(source.pixels.size()) + " texels is malformed");
    }
    if (!SideFits(width) || !SideFits(height)) {
        return Refuse(failure, "target size " + std::to_string(width) + " x " +
                                   std::to_string(height) + " is outside 1 to " +
                                   std::to_string(kMaxTextureSize));
    }
    return S_OK;
}

// The source index that point sampling reads for target index `d`.
int32_t PointIndex(int32_t d, int32_t sourceSize, int32_t targetSize) {
    const int64_t numerator = (2 * int64_t{d} + 1) * sourceSize;
    return static_cast<int32_t>(numerator / (2 * int64_t{targetSize}));
}

// The two source texels and weight that linear sampling uses for index `d`.
Tap LinearTap(int32_t d, int32_t sourceSize, int32_t targetSize) {
    const double at = (d + 0.5) * sourceSize / targetSize - 0.5;
    const double base = std::floor(at);
    const auto weight = static_cast<uint32_t>(std::lround((at - base) * 256.0));
    const auto first = static_cast<int32_t>(base);
    return Tap{std::clamp(first, 0, sourceSize - 1), std::clamp(first + 1, 0, sourceSize - 1),
               weight};
}

// Blends two texels channel by channel: a * (256 - w) + b * w, each channel
// kept in 16.8 fixed point in its own 32-bit lane.
void Blend(uint32_t a, uint32_t b, uint32_t w, uint32_t lanes[4]) {
    for (int c = 0; c < 4; ++c) {
        const uint32_t ca = (a >> (8 * c)) & 0xFFu;
        const uint32_t cb = (b >> (8 * c)) & 0xFFu;
        lanes[c] = ca * (256 - w) + cb * w;
    }
}

// Fills `out` by point sampling.
void Point(const Image& source, Image& out) {
    for (int32_t y = 0; y < out.height; ++y) {
        const int32_t sy = PointIndex(y, source.height, out.height);
        for (int32_t x = 0; x < out.width; ++x) {
            const int32_t sx = PointIndex(x, source.width, out.width);
            out.pixels[TexelIndex(x, y, out.width)] =
                source.pixels[TexelIndex(sx, sy, source.width)];
        }
    }
}

// The texel of `image` at column x, row y.
uint32_t At(const Image& image, int32_t x, int32_t y) {
    return image.pixels[TexelIndex(x, y, image.width)];
}

// Fills `out` by bilinear sampling between texel centres.
void Linear(const Image& source, Image& out) {
    std::vector<Tap> columns(static_cast<size_t>(out.width));
    for (int32_t x = 0; x < out.width; ++x) {
        columns[static_cast<size_t>(x)] = LinearTap(x, source.width, out.width);
    }
    for (int32_t y = 0; y < out.height; ++y) {
        const Tap row = LinearTap(y, source.height, out.height);
        for (int32_t x = 0; x < out.width; ++x) {
            const Tap& col = columns[static_cast<size_t>(x)];
            uint32_t top[4], bottom[4];
            Blend(At(source, col.first, row.first), At(source, col.second, row.first), col.weight,
                  top);
            Blend(At(source, col.first, row.second), At(source, col.second, row.second), col.weight,
                  bottom);
            uint32_t texel = 0;
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = top[c] * (256 - row.weight) + bottom[c] * row.weight;
                texel |= ((sum + 32768u) >> 16) << (8 * c);
            }
            out.pixels[TexelIndex(x, y, out.width)] = texel;
        }
    }
}

// Fills `out` (cleared to transparent black) with the source's top-left part.
void Copy(const Image& source, Image& out) {
    const int32_t width = std::min(source.width, out.width);
    const int32_t height = std::min(source.height, out.height);
    for (int32_t y = 0; y < height; ++y) {
        const auto from = source.pixels.begin() + static_cast<ptrdiff_t>(y) * source.width;
        std::copy(from, from + width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
}

} // namespace

// Scales `source` to width x height with the given filter.
HRESULT ResampleImage(const Image& source, int32_t width, int32_t height, ScaleFilter filter,
                      Image& out, LoadFailure& failure) {
    const HRESULT result = CheckArguments(source, width, height, failure);
    if (Failed(result)) {
        return result;
    }
    Image scaled;
    try {
        scaled.width = width;
        scaled.height = height;
        scaled.pixels.assign(TexelCount(width, height), 0u);
        switch (filter) {
        case ScaleFilter::None:
            Copy(source, scaled);
            break;
        case ScaleFilter::Point:
            Point(source, scaled);
            break;
        case ScaleFilter::Linear:
            Linear(source, scaled);
            break;
        }
    } catch (const std::bad_alloc&) {
        return FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kOutOfMemory,
                        "out of memory for a " + std::to_string(width) + " x " +
                            std::to_string(height) + " picture");
    }
    out = std::move(scaled);
    return S_OK;
}

} // namespace platform::image
