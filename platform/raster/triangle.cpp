#include "platform/raster/triangle.h"

#include "platform/raster/pixel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::raster {
namespace {

constexpr double kFixedOne = 65536.0;
constexpr double kMaxGradient = 1048576.0; // per pixel; beyond that the picture is noise

struct Snapped {
    int64_t x, y;
};

// Floor of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// A finite value limited to +-limit; NaN becomes 0.
double Bounded(double v, double limit) {
    if (std::isnan(v)) {
        return 0.0;
    }
    return std::clamp(v, -limit, limit);
}

// Snaps one coordinate to the 1/16 grid; false when not finite or off the guard band.
bool Snap(float v, int64_t& out) {
    const double d = v;
    if (!(std::fabs(d) <= kGuardBand)) {
        return false;
    }
    out = std::llround(d * kSubpixels);
    return true;
}

// Makes the edge from a to b, with the top-left bias.
Edge MakeEdge(Snapped a, Snapped b) {
    Edge e{a.x, a.y, b.x - a.x, b.y - a.y, 0};
    const bool topLeft = (e.dy == 0 && e.dx > 0) || e.dy < 0;
    e.bias = topLeft ? 0 : 1;
    return e;
}

// Positions and one value per vertex, in doubles, for plane fitting.
struct PlaneInput {
    double x[3], y[3];
    double area; // twice the signed area, in pixels squared, never zero
    int32_t ox, oy;
};

// Fits a 16.16 plane through values v at the three vertices.
Plane FitPlane(const PlaneInput& in, const double v[3]) {
    const double x1 = in.x[1] - in.x[0], y1 = in.y[1] - in.y[0];
    const double x2 = in.x[2] - in.x[0], y2 = in.y[2] - in.y[0];
    const double v1 = v[1] - v[0], v2 = v[2] - v[0];
    const double gx = Bounded((v1 * y2 - v2 * y1) / in.area, kMaxGradient);
    const double gy = Bounded((v2 * x1 - v1 * x2) / in.area, kMaxGradient);
    const double atOrigin = v[0] + gx * (in.ox - in.x[0]) + gy * (in.oy - in.y[0]);
    return Plane{std::llround(atOrigin * kFixedOne), std::llround(gx * kFixedOne),
                 std::llround(gy * kFixedOne), in.ox, in.oy};
}

// The plane FitPlane fits through one value at all three vertices: both
// gradients come out 0, so the value at the origin is the value itself.
Plane FlatPlane(const PlaneInput& in, double value) {
    return Plane{std::llround(value * kFixedOne), 0, 0, in.ox, in.oy};
}

// Texel positions (coordinate * size - 0.5) with whole periods removed under
// wrap and mirror, then limited to the range the fixed-point maths can carry.
void TexelPositions(const float coord[3], int32_t size, Address mode, double out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = Bounded(double{coord[i]} * size - 0.5, 1e300);
    }
    if (mode != Address::Clamp) {
        const double period = mode == Address::Wrap ? size : 2.0 * size;
        const double lowest = std::min({out[0], out[1], out[2]});
        const double shift = std::floor(lowest / period) * period;
        for (int i = 0; i < 3; ++i) {
            out[i] -= shift;
        }
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = Bounded(out[i], kMaxTexelValue);
    }
}

// Chooses the min or mag filter from how many texels one pixel step crosses.
Filter ChooseFilter(const Plane& s, const Plane& t, const State& state) {
    // Exact: gradients are bounded by kMaxGradient, so |dx| and |dy| stay below 2^37.
    const double sx = static_cast<double>(s.dx) / kFixedOne;
    const double sy = static_cast<double>(s.dy) / kFixedOne;
    const double tx = static_cast<double>(t.dx) / kFixedOne;
    const double ty = static_cast<double>(t.dy) / kFixedOne;
    const double footprint = std::max(sx * sx + tx * tx, sy * sy + ty * ty);
    return footprint > 1.0 ? state.minFilter : state.magFilter;
}

// Fits the texture and diffuse planes.
void FitValues(const Vertex* v[3], const PlaneInput& in, const Texture* texture, const State& state,
               Triangle& tri) {
    const int32_t w = texture ? texture->width : 1;
    const int32_t h = texture ? texture->height : 1;
    const float us[3] = {v[0]->u, v[1]->u, v[2]->u};
    const float vs[3] = {v[0]->v, v[1]->v, v[2]->v};
    double s[3], t[3];
    TexelPositions(us, w, state.addressU, s);
    TexelPositions(vs, h, state.addressV, t);
    tri.s = FitPlane(in, s);
    tri.t = FitPlane(in, t);
    tri.filter = ChooseFilter(tri.s, tri.t, state);
    tri.constantDiffuse = v[0]->diffuse == v[1]->diffuse && v[1]->diffuse == v[2]->diffuse;
    tri.diffuseColor = v[0]->diffuse;
    for (int c = 0; c < 4; ++c) {
        double d[3];
        for (int i = 0; i < 3; ++i) {
            d[i] = Channel(v[i]->diffuse, 8 * c);
        }
        tri.diffuse[c] = tri.constantDiffuse ? FlatPlane(in, d[0]) : FitPlane(in, d);
    }
}

// Pixel bounds of the snapped triangle, clipped to the target; false when empty.
bool Bounds(const Snapped p[3], int32_t width, int32_t height, Triangle& tri) {
    const int64_t lx = std::min({p[0].x, p[1].x, p[2].x});
    const int64_t hx = std::max({p[0].x, p[1].x, p[2].x});
    const int64_t ly = std::min({p[0].y, p[1].y, p[2].y});
    const int64_t hy = std::max({p[0].y, p[1].y, p[2].y});
    const int64_t minX = std::max<int64_t>(FloorDiv(lx + kSubpixels - 1, kSubpixels), 0);
    const int64_t maxX = std::min<int64_t>(FloorDiv(hx, kSubpixels), width - 1);
    const int64_t minY = std::max<int64_t>(FloorDiv(ly + kSubpixels - 1, kSubpixels), 0);
    const int64_t maxY = std::min<int64_t>(FloorDiv(hy, kSubpixels), height - 1);
    if (minX > maxX || minY > maxY) {
        return false;
    }
    tri.minX = static_cast<int32_t>(minX);
    tri.maxX = static_cast<int32_t>(maxX);
    tri.minY = static_cast<int32_t>(minY);
    tri.maxY = static_cast<int32_t>(maxY);
    return true;
}

// Whether the vertices lie a pixel or more beyond one side of clip. Snapping
// moves a position by 1/32 pixel at most, so no pixel of clip can be covered
// then, and the triangle is passed over before anything is snapped. A
// triangle with a vertex that is not finite is refused by Snap in any case,
// so whatever this finds for it changes nothing.
bool FarOutside(const Vertex* const v[3], const Rect& clip) {
    const float minX = std::min({v[0]->x, v[1]->x, v[2]->x});
    const float maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
    const float minY = std::min({v[0]->y, v[1]->y, v[2]->y});
    const float maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
    return maxX < static_cast<float>(clip.x1 - 1) || minX > static_cast<float>(clip.x2) ||
           maxY < static_cast<float>(clip.y1 - 1) || minY > static_cast<float>(clip.y2);
}

// Whether the triangle's pixel bounds share a pixel with clip.
bool Meets(const Triangle& tri, const Rect& clip) {
    return tri.minX < clip.x2 && tri.maxX >= clip.x1 && tri.minY < clip.y2 && tri.maxY >= clip.y1;
}

} // namespace

bool SetUpTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture,
                   const State& state, int32_t width, int32_t height, const Rect* clip,
                   Triangle& tri) {
    const Vertex* v[3] = {&a, &b, &c};
    if (clip != nullptr && FarOutside(v, *clip)) {
        return false;
    }
    Snapped p[3];
    for (int i = 0; i < 3; ++i) {
        if (!Snap(v[i]->x, p[i].x) || !Snap(v[i]->y, p[i].y)) {
            return false;
        }
    }
    const int64_t area =
        (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    const bool clockwise = area > 0;
    if (area == 0 || (clockwise && state.cull == Cull::Clockwise) ||
        (!clockwise && state.cull == Cull::CounterClockwise)) {
        return false;
    }
    if (!clockwise) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
    }
    if (!Bounds(p, width, height, tri) || (clip != nullptr && !Meets(tri, *clip))) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        tri.edges[i] = MakeEdge(p[i], p[(i + 1) % 3]);
    }
    PlaneInput in{};
    for (int i = 0; i < 3; ++i) {
        in.x[i] = static_cast<double>(p[i].x) / kSubpixels;
        in.y[i] = static_cast<double>(p[i].y) / kSubpixels;
    }
    in.area = static_cast<double>(clockwise ? area : -area) / (kSubpixels * kSubpixels);
    in.ox = tri.minX;
    in.oy = tri.minY;
    FitValues(v, in, texture, state, tri);
    return true;
}

} // namespace platform::raster
