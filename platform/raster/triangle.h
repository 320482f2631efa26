// Per-triangle set-up: everything the pixel loops need, computed once.
//
// Positions are snapped to 1/16 pixel and kept as integers, so the edge
// functions are exact. The triangle is put in clockwise screen order (y down),
// where the inside of each edge is positive; an edge's bias is 0 for a top or
// left edge and 1 otherwise, so a pixel is covered when E - bias >= 0 for all
// three edges.
//
// Interpolated values are planes in 16.16 fixed point evaluated at pixel
// centres relative to an origin pixel. A plane is an exact integer function of
// the pixel, so stepping along a span gives the same numbers as evaluating
// each pixel afresh.
#pragma once

#include "platform/raster/raster.h"

#include <cstdint>

namespace platform::raster {

constexpr int64_t kSubpixels = 16;       // position grid: 1/16 pixel
constexpr double kGuardBand = 1048576.0; // 2^20 pixels either side of 0
constexpr double kMaxTexelValue = 1048576.0;

// One edge from (x0, y0) by (dx, dy), in 1/16 pixel.
struct Edge {
    int64_t x0, y0, dx, dy;
    int64_t bias;

    // Edge value minus bias at pixel centre (px, py): covered side is >= 0.
    int64_t At(int32_t px, int32_t py) const {
        return dx * (kSubpixels * py - y0) - dy * (kSubpixels * px - x0) - bias;
    }
    // Change of At when px grows by one.
    int64_t StepX() const { return -kSubpixels * dy; }
};

// A value interpolated across the triangle, in 16.16 fixed point.
struct Plane {
    int64_t atOrigin, dx, dy;
    int32_t ox, oy;

    // Value at pixel centre (px, py).
    int64_t At(int32_t px, int32_t py) const { return atOrigin + dx * (px - ox) + dy * (py - oy); }
};

struct Triangle {
    Edge edges[3];
    int32_t minX, maxX, minY, maxY; // pixel bounds, inclusive, inside the surface
    Plane s, t;                     // texel position (linear: minus half a texel)
    Plane diffuse[4];               // diffuse channels, indexed by shift / 8
    bool constantDiffuse;
    uint32_t diffuseColor; // the diffuse value when constant
    Filter filter;         // min or mag filter, chosen by texel footprint
};

// Fills tri for vertices a, b, c drawn into a width x height target. Returns
// false when nothing is to be drawn: culled, zero area, off the target, off
// `clip` when one is given (found before the planes are fitted, which do not
// depend on it), or a position that is not finite or outside the guard band.
bool SetUpTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture,
                   const State& state, int32_t width, int32_t height, const Rect* clip,
                   Triangle& tri);

} // namespace platform::raster
