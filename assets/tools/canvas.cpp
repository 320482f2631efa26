/*
 * Draws hard-edged shapes into pixels the caller owns. Each shape asks cover() for the part of the
 * clip it may touch, tests the texel centres there and paints through put(), the one place that
 * writes pixels. Views made by sub() share the same memory and pitch, so drawing in one shows in
 * its parent. The clip starts as the whole view and is only ever intersected, so it stays inside
 * the view.
 */
#include "assets/tools/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace atlas {

namespace {

// The intersection of two rectangles (empty rectangles have zero width or height).
Rect intersect(Rect a, Rect b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    // Disjoint rectangles would give a negative size: spans 0 to 4 and 10 to 12 give 4 - 10 = -6,
    // raised to 0 so that loops over the result do nothing.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The centre of texel (x, y).
Point centre_of(int x, int y) {
    return {x + 0.5, y + 0.5};
}

// Squared distance from p to the segment a-b.
double distance_sq(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len_sq = dx * dx + dy * dy;
    double t = 0.0;
    // When a and b coincide, t stays 0, which avoids dividing by zero and yields the distance to
    // that point; fill_circle relies on this.
    if (len_sq > 0.0) {
        // Clamping t to the segment measures points beyond an end from that end, which makes line
        // ends round.
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len_sq, 0.0, 1.0);
    }
    const double ex = p.x - (a.x + t * dx);
    const double ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

// Twice the signed area of the triangle a, b, p.
double edge(Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Packs a colour as 0x00RRGGBB.
std::uint32_t pack(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

} // namespace

Canvas::Canvas(std::uint32_t* pixels, int pitch, int width, int height)
    : pixels_(pixels), pitch_(pitch), width_(width), height_(height), clip_{0, 0, width, height} {
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) {
        throw std::invalid_argument("canvas: bad pixel view " + std::to_string(width) + "x" +
                                    std::to_string(height) + " with pitch " +
                                    std::to_string(pitch));
    }
}

Canvas Canvas::sub(Rect r) const {
    const Rect inside = intersect(r, {0, 0, width_, height_});
    // The intersection is smaller wherever r sticks out: x = 200, w = 64 in a 256-wide view leaves
    // 56, so it throws.
    if (inside.w != r.w || inside.h != r.h) {
        throw std::out_of_range("canvas: sub-view " + std::to_string(r.w) + "x" +
                                std::to_string(r.h) + " at (" + std::to_string(r.x) + ", " +
                                std::to_string(r.y) + ") leaves the canvas");
    }
    // The parent's pitch still separates the rows. The new view's clip is all of r, whatever clip
    // the parent had.
    return Canvas(pixels_ + static_cast<std::ptrdiff_t>(r.y) * pitch_ + r.x, pitch_, r.w, r.h);
}

void Canvas::clip(Rect r) {
    clip_ = intersect(clip_, r);
}

void Canvas::put(int x, int y, Rgb c) {
    // As the clip lies within the view, this test also keeps the write inside the pixels.
    if (x < clip_.x || y < clip_.y || x >= clip_.x + clip_.w || y >= clip_.y + clip_.h) {
        return;
    }
    pixels_[y * pitch_ + x] = pack(c);
}

Rgb Canvas::at(int x, int y) const {
    // Reads are bounded by the view, not the clip, so copy() can take texels from outside the
    // clip.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("canvas: texel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the " + std::to_string(width_) + "x" +
                                std::to_string(height_) + " view");
    }
    const std::uint32_t p = pixels_[y * pitch_ + x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

void Canvas::fill_rect(Rect r, Rgb c) {
    const Rect area = intersect(r, clip_);
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            put(x, y, c);
        }
    }
}

void Canvas::fill_circle(Point centre, double radius, Rgb c) {
    const Rect area =
        cover(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (distance_sq(centre_of(x, y), centre, centre) <= radius * radius) {
                put(x, y, c);
            }
        }
    }
}

void Canvas::line(Point a, Point b, double thickness, Rgb c) {
    const double r = thickness / 2.0;
    const Rect area = cover(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                            std::max(a.y, b.y) + r);
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (distance_sq(centre_of(x, y), a, b) <= r * r) {
                put(x, y, c);
            }
        }
    }
}

void Canvas::fill_triangle(Point a, Point b, Point c, Rgb colour) {
    const Rect area = cover(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                            std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
    // The sign of the area follows the winding; multiplying by it makes inside points non-negative
    // for either order. Centres exactly on an edge are painted.
    const double sign = edge(a, b, c) < 0.0 ? -1.0 : 1.0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Point p = centre_of(x, y);
            if (sign * edge(a, b, p) >= 0.0 && sign * edge(b, c, p) >= 0.0 &&
                sign * edge(c, a, p) >= 0.0) {
                put(x, y, colour);
            }
        }
    }
}

void Canvas::copy(Rect from, int to_x, int to_y) {
    // A source leaving the view throws before anything is written, while the destination is merely
    // clipped by put().
    const Rect source = intersect(from, {0, 0, width_, height_});
    if (source.w != from.w || source.h != from.h) {
        throw std::out_of_range("canvas: copy source leaves the " + std::to_string(width_) + "x" +
                                std::to_string(height_) + " view");
    }
    for (int y = 0; y < from.h; ++y) {
        for (int x = 0; x < from.w; ++x) {
            put(to_x + x, to_y + y, at(from.x + x, from.y + y));
        }
    }
}

Rect Canvas::cover(double x0, double y0, double x1, double y1) const {
    // Limiting the doubles to just outside the view before the cast keeps huge coordinates within
    // int's range without losing a visible texel.
    const int left = static_cast<int>(std::floor(std::max(x0, -1.0)));
    const int top = static_cast<int>(std::floor(std::max(y0, -1.0)));
    const int right = static_cast<int>(std::ceil(std::min(x1, static_cast<double>(width_) + 1.0)));
    const int bottom =
        static_cast<int>(std::ceil(std::min(y1, static_cast<double>(height_) + 1.0)));
    // The +1 counts both end columns: x from 3 to 7 gives 5 columns, 3 to 7. The box may be
    // slightly generous, since the callers test each centre.
    return intersect({left, top, right - left + 1, bottom - top + 1}, clip_);
}

} // namespace atlas
