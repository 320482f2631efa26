// A span's texel columns blended between its two texel rows once, for all of
// its pixels to read. Where the pixels lie less than two texels apart, each
// column is read by one pixel or more, so blending every column between the
// rows once is cheaper than blending two columns for each pixel; the values
// are the same numbers, the first step of the bilinear rule (raster.h).
// SSE2 only, like lanes.h.
#pragma once

#if defined(__SSE2__)

#include <cstdint>

namespace platform::raster {

constexpr int32_t kMaxColumns = 512;

// Each column's four channels in 16-bit lanes (lanes.h's order), blended
// between the rows: one column's value is one uint64_t.
struct ColumnRow {
    alignas(16) uint64_t blended[kMaxColumns];
};

// Blends columns 0 .. count - 1 of top and bottom into row.blended, each
// channel (top * (256 - fy) + bottom * fy + 128) >> 8; count <= kMaxColumns.
void BlendRows(const uint32_t* top, const uint32_t* bottom, uint32_t fy, int32_t count,
               ColumnRow& row);

} // namespace platform::raster

#endif
