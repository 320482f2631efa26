// The pixel loop of an aligned linear span (row_pair.h) four pixels at a
// time, on SSE2 registers (lanes.h); the last group of a span may be partly
// outside it, and only the span's pixels are written. Pixels at most two
// texels apart read rows of columns blended once (columns.h); pixels further
// apart read and blend their own two columns. Blending, a group whose columns
// all have alpha 0 keeps the pixels under it without sampling.
#pragma once

#if defined(__SSE2__)

#include "platform/raster/row_pair.h"

#include <cstdint>

namespace platform::raster {

// Shades count pixels from dst on as span says (DrawRowPair).
void DrawRowPairWide(const RowPairSpan& span, uint32_t* dst, int32_t count);

} // namespace platform::raster

#endif
