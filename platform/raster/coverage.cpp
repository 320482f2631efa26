#include "platform/raster/coverage.h"

namespace platform::raster {
namespace {

// Floor of n / d for d > 0.
int64_t FloorDivide(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

} // namespace

void FloorStepper::Start(int64_t n, int64_t d, int64_t step) {
    d_ = d;
    q_ = FloorDivide(n, d);
    r_ = n - q_ * d;
    dq_ = FloorDivide(step, d);
    dr_ = step - dq_ * d;
}

EdgeLimit MakeEdgeLimit(const Edge& e, int32_t firstRow) {
    // Along row py the edge reads K(py) - 16 * dy * px, with K(py) = At(0, py).
    const int64_t k = e.At(0, firstRow);
    const int64_t rowStep = kSubpixels * e.dx;
    EdgeLimit limit{EdgeLimit::Row, FloorStepper{}, &e};
    if (e.dy > 0) {
        limit.kind = EdgeLimit::Upper;
        limit.bound.Start(k, kSubpixels * e.dy, rowStep);
    } else if (e.dy < 0) {
        const int64_t m = -kSubpixels * e.dy;
        limit.kind = EdgeLimit::Lower;
        limit.bound.Start(m - 1 - k, m, -rowStep);
    }
    return limit;
}

} // namespace platform::raster
