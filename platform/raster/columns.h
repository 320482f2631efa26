// The two passes of a screen-aligned linearly filtered span, where the texture
// row does not change along the span (every quad of the game): first the texel
// columns the span reads are blended between the two texture rows, once for
// the whole span; then each pixel blends its two neighbouring columns and is
// tinted and written or blended over the target. Where the compiler targets
// SSE2 both passes work on four pixels at a time (lanes.h); the one-pixel code
// finishes what is left and is the whole loop elsewhere. Both give exactly the
// values of the per-channel rules.
#pragma once

#include <cstdint>

namespace platform::raster {

// One aligned span's second pass. Every pixel's position lies within
// 0 <= s < 65536 * (columns - 1), so both of its columns exist.
struct ColumnSpan {
    const uint32_t* columns; // texel columns, each already blended between the rows
    int64_t s, ds;           // 16.16 column position of the first pixel, step per pixel
    uint32_t tint;           // diffuse colour multiplied into the texel's colour
    bool tinted;             // false when tint is white, which changes nothing
    bool blend;              // source-alpha blending, else plain writes
};

// Writes count texels blended from top[k] toward bottom[k] with row weight fy
// (0..255) into out. Called by the span code once per aligned span.
void LerpRows(const uint32_t* top, const uint32_t* bottom, int64_t count, uint32_t fy,
              uint32_t* out);

// Shades count pixels from dst on as span says, each with its top byte 0xFF.
// Called by the span code once per aligned span; calls nothing back.
void DrawColumns(const ColumnSpan& span, uint32_t* dst, int32_t count);

} // namespace platform::raster
