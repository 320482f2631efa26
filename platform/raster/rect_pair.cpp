#include "platform/raster/rect_pair.h"

#include <algorithm>
#include <bit>

namespace platform::raster {
namespace {

// The four corners of a rectangle, in 1/16 pixel: x0 < x1, y0 < y1.
struct Corners {
    int64_t x0, y0, x1, y1;
};

// Which corner of c the snapped point (x, y) is, as bits (right: 1, below: 2),
// or -1 when it is none.
int CornerOf(const Corners& c, int64_t x, int64_t y) {
    const bool left = x == c.x0, right = x == c.x1, top = y == c.y0, bottom = y == c.y1;
    if ((!left && !right) || (!top && !bottom)) {
        return -1;
    }
    return (right ? 1 : 0) | (bottom ? 2 : 0);
}

// The box of both triangles' vertices.
Corners BoxOf(const Triangle& a, const Triangle& b) {
    Corners c{a.edges[0].x0, a.edges[0].y0, a.edges[0].x0, a.edges[0].y0};
    for (const Triangle* tri : {&a, &b}) {
        for (const Edge& e : tri->edges) {
            c = {std::min(c.x0, e.x0), std::min(c.y0, e.y0), std::max(c.x1, e.x0),
                 std::max(c.y1, e.y0)};
        }
    }
    return c;
}

// The corner of c that tri lacks, when its vertices are three different
// corners of c; -1 otherwise.
int MissingCorner(const Corners& c, const Triangle& tri) {
    int seen = 0;
    for (const Edge& e : tri.edges) {
        const int corner = CornerOf(c, e.x0, e.y0);
        if (corner < 0 || (seen & (1 << corner)) != 0) {
            return -1;
        }
        seen |= 1 << corner;
    }
    return std::countr_zero(static_cast<unsigned>(~seen & 0xF));
}

// Whether two planes give the same value at every pixel: the same steps, and
// the same value at one pixel.
bool SamePlane(const Plane& a, const Plane& b) {
    return a.dx == b.dx && a.dy == b.dy && a.At(b.ox, b.oy) == b.At(b.ox, b.oy);
}

// Whether both triangles shade every pixel alike.
bool SameShading(const Triangle& a, const Triangle& b) {
    if (a.filter != b.filter || a.constantDiffuse != b.constantDiffuse ||
        a.diffuseColor != b.diffuseColor || !SamePlane(a.s, b.s) || !SamePlane(a.t, b.t)) {
        return false;
    }
    for (int c = 0; c < 4; ++c) {
        if (!SamePlane(a.diffuse[c], b.diffuse[c])) {
            return false;
        }
    }
    return true;
}

// The first pixel whose centre is at or after position p (1/16 pixel).
int64_t FirstPixelFrom(int64_t p) {
    const int64_t n = p + kSubpixels - 1;
    return n >= 0 ? n / kSubpixels : -((-n + kSubpixels - 1) / kSubpixels);
}

} // namespace

bool FindRectanglePair(const Triangle& first, const Triangle& second, int32_t width, int32_t height,
                       Rect& pixels) {
    const Corners box = BoxOf(first, second);
    const int a = MissingCorner(box, first), b = MissingCorner(box, second);
    // Opposite corners differ in both bits: each triangle holds the other's
    // missing corner, and both hold the diagonal between the other two.
    if (a < 0 || b < 0 || (a ^ b) != 3 || !SameShading(first, second)) {
        return false;
    }
    pixels.x1 = static_cast<int32_t>(std::max<int64_t>(FirstPixelFrom(box.x0), 0));
    pixels.y1 = static_cast<int32_t>(std::max<int64_t>(FirstPixelFrom(box.y0), 0));
    pixels.x2 = static_cast<int32_t>(std::min<int64_t>(FirstPixelFrom(box.x1), width));
    pixels.y2 = static_cast<int32_t>(std::min<int64_t>(FirstPixelFrom(box.y1), height));
    return true;
}

} // namespace platform::raster
