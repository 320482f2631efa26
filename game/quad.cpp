/*
 * Turns a centre and an atlas rectangle into six vertices, two triangles that each store their own
 * copy of the shared corners.
 */
#include "game/quad.h"

#include "game/checked.h"

namespace game {

void WriteQuad(World& world, int32_t base, float X, float Y, const CellRect& cell) {
    // All four edges are checked before the first store, so a non-finite one leaves the old quad
    // whole. X = 100 gives 75 to 125.
    const float left = Finite(X - kHalfSize);
    const float right = Finite(X + kHalfSize);
    const float top = Finite(Y - kHalfSize);
    const float bottom = Finite(Y + kHalfSize);
    auto& v = world.Vertices;
    v[CheckedAdd(base, 0)] = WrapVertex(left, top, kVertexColor, cell.Left, cell.Top);
    v[CheckedAdd(base, 1)] = WrapVertex(right, top, kVertexColor, cell.Right, cell.Top);
    v[CheckedAdd(base, 2)] = WrapVertex(left, bottom, kVertexColor, cell.Left, cell.Bottom);
    v[CheckedAdd(base, 3)] = WrapVertex(right, top, kVertexColor, cell.Right, cell.Top);
    v[CheckedAdd(base, 4)] = WrapVertex(right, bottom, kVertexColor, cell.Right, cell.Bottom);
    v[CheckedAdd(base, 5)] = WrapVertex(left, bottom, kVertexColor, cell.Left, cell.Bottom);
}

} // namespace game
