// The pixel loop of a screen-aligned linearly filtered span, where the texture
// row does not change along the span (every quad of the game): each pixel
// reads the two texels either side of it in the row above its sample point and
// the two in the row below, blends each column between the rows, then the two
// columns, and writes or blends the result over the target. Where the
// compiler targets SSE2 it works on four pixels at a time (row_pair_wide.h);
// elsewhere one at a time. Both give exactly the values of the per-channel
// rules.
#pragma once

#include <cstdint>

namespace platform::raster {

// One aligned span. Every pixel's column position lies within
// 0 <= s < 65536 * (columns - 1) and below 2^31, so both of its columns exist
// in both rows.
struct RowPairSpan {
    const uint32_t* top;    // the texel row above the sample points, from the span's first column
    const uint32_t* bottom; // the row below, from the same column
    uint32_t fy;            // weight of the row below, 0..255
    int64_t s, ds;          // 16.16 column position of the first pixel, step per pixel
    uint32_t tint;          // diffuse colour multiplied into the texel's colour
    bool tinted;            // false when tint is white, which changes nothing
    bool blend;             // source-alpha blending, else plain writes
};

// Shades count pixels from dst on as span says, each with its top byte 0xFF.
// Called by the span code once per aligned span; calls nothing back.
void DrawRowPair(const RowPairSpan& span, uint32_t* dst, int32_t count);

} // namespace platform::raster
