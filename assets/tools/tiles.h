// The two block tiles of the level: red brick, and stone topped with grass.
//
// Both are fully opaque and hold no pure-black texel (pure black is the transparent colour). Each
// has a very dark outline: one texel along its top and left, two along its bottom and right. The
// game draws a 64-texel cell at 50 pixels with bilinear filtering and samples half a texel beyond
// the top and left edges, so an outline of this shape comes out as one even pixel all round, as
// long as the cells above and to the left of a tile end in the same outline.
#pragma once

#include "assets/tools/canvas.h"

namespace atlas {

// Draws the brick tile over the whole of cell.
void draw_brick(Canvas cell);

// Draws the grass-topped stone tile over the whole of cell.
void draw_turf(Canvas cell);

} // namespace atlas
