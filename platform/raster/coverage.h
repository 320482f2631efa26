// Which pixels of a set-up triangle are covered, found two ways.
//
// ForEachCoveredPixel is the plain reference: it steps the three edge
// functions across every pixel of the bounding box and tests their signs.
//
// ForEachSpan finds, for each row, the first and last covered pixel directly.
// Along a row an edge function is linear in px, so "E - bias >= 0" is a bound
// px <= floor(N / D) (edges going down) or px >= floor(N / D) (edges going up,
// with N shifted to turn ceil into floor), and a horizontal edge accepts or
// rejects the whole row. N changes by a constant from row to row, so each bound
// is carried as quotient and remainder and stepped without dividing. The spans
// are exactly the pixels the reference accepts.
#pragma once

#include "platform/raster/triangle.h"

#include <algorithm>
#include <cstdint>

namespace platform::raster {

// Calls pixel(px, py) for each covered pixel, row by row, left to right.
template <typename PixelFn> void ForEachCoveredPixel(const Triangle& tri, PixelFn&& pixel) {
    const Edge& e0 = tri.edges[0];
    const Edge& e1 = tri.edges[1];
    const Edge& e2 = tri.edges[2];
    for (int32_t py = tri.minY; py <= tri.maxY; ++py) {
        int64_t w0 = e0.At(tri.minX, py), w1 = e1.At(tri.minX, py), w2 = e2.At(tri.minX, py);
        for (int32_t px = tri.minX; px <= tri.maxX; ++px) {
            if ((w0 | w1 | w2) >= 0) {
                pixel(px, py);
            }
            w0 += e0.StepX();
            w1 += e1.StepX();
            w2 += e2.StepX();
        }
    }
}

// floor(N / D) for N growing by a fixed step each row, carried without division.
class FloorStepper {
  public:
    // Starts at numerator n over denominator d > 0, stepping by step per row.
    void Start(int64_t n, int64_t d, int64_t step);
    // Moves to the next row.
    void Next() {
        q_ += dq_;
        r_ += dr_;
        if (r_ >= d_) {
            r_ -= d_;
            ++q_;
        }
    }
    int64_t Value() const { return q_; }

  private:
    int64_t q_ = 0, r_ = 0, d_ = 1, dq_ = 0, dr_ = 0;
};

// The row-by-row limits one edge places on covered pixels.
struct EdgeLimit {
    enum Kind { Lower, Upper, Row } kind;
    FloorStepper bound; // Lower and Upper: px >= or <= this value
    const Edge* edge;   // Row: the row is covered when edge->At(0, py) >= 0
};

// Prepares the limit edge e puts on rows from firstRow on.
EdgeLimit MakeEdgeLimit(const Edge& e, int32_t firstRow);

// Calls span(py, firstX, lastX) for each row with covered pixels, top to bottom.
template <typename SpanFn> void ForEachSpan(const Triangle& tri, SpanFn&& span) {
    EdgeLimit limits[3] = {MakeEdgeLimit(tri.edges[0], tri.minY),
                           MakeEdgeLimit(tri.edges[1], tri.minY),
                           MakeEdgeLimit(tri.edges[2], tri.minY)};
    for (int32_t py = tri.minY; py <= tri.maxY; ++py) {
        int64_t lo = tri.minX, hi = tri.maxX;
        for (EdgeLimit& limit : limits) {
            if (limit.kind == EdgeLimit::Lower) {
                lo = std::max(lo, limit.bound.Value());
            } else if (limit.kind == EdgeLimit::Upper) {
                hi = std::min(hi, limit.bound.Value());
            } else if (limit.edge->At(0, py) < 0) {
                hi = lo - 1;
            }
            limit.bound.Next();
        }
        if (lo <= hi) {
            span(py, static_cast<int32_t>(lo), static_cast<int32_t>(hi));
        }
    }
}

} // namespace platform::raster
