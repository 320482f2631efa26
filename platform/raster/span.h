// The fast path for the common textured state: a wrapped texture whose colour
// is tinted by one constant diffuse colour, alpha taken from the texture, and
// either no blending or source-alpha blending. It works on whole spans with
// the texture position stepped by integer adds and all four channels handled
// together (pixel.h). On a screen-aligned span (the texture row does not
// change along it, as on every quad of the game) the two texel rows are found
// once per span and the pixels drawn from them four at a time where SSE2 is
// there (row_pair.h). It produces exactly the values ShadePixel
// would; the tests draw both ways and compare.
#pragma once

#include "platform/raster/raster.h"
#include "platform/raster/triangle.h"

#include <cstdint>

namespace platform::raster {

struct FastSpan {
    const uint32_t* texels;
    uint32_t widthMask, heightMask;
    int32_t widthShift;
    uint32_t tint; // diffuse colour multiplied into the texel's colour
    bool tinted;   // false when tint is white, which changes nothing
    bool linear;
    bool blend;
};

// Fills span for tri when the state allows the fast path; false otherwise.
bool PrepareFastSpan(const Triangle& tri, const Texture* texture, const State& state,
                     FastSpan& span);

// Shades pixels firstX .. lastX of row py, whose pixels start at row.
void DrawFastSpan(const FastSpan& span, const Triangle& tri, uint32_t* row, int32_t py,
                  int32_t firstX, int32_t lastX);

} // namespace platform::raster
