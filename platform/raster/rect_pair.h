// Two triangles of a list that are the two halves of one screen-aligned
// rectangle, as every square of the game is, drawn as the rectangle: row by
// row, each row one span, with no edges to step. That gives the same pixels as
// drawing the triangles only when it is proven to: their corners are the four
// corners of one rectangle, split along a diagonal, so the edge rules give
// each pixel whose centre is inside (left and top sides included, right and
// bottom not) to exactly one of them, and their planes and colour are the same
// integer functions of the pixel, so it does not matter which one shades it.
#pragma once

#include "platform/raster/raster.h"
#include "platform/raster/triangle.h"

namespace platform::raster {

// When first and second (set up, before any clip) make one rectangle as
// above, fills pixels with the pixels they cover, within the target's
// width x height, and returns true; false otherwise.
bool FindRectanglePair(const Triangle& first, const Triangle& second, int32_t width, int32_t height,
                       Rect& pixels);

} // namespace platform::raster
