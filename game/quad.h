// Writing one entity's square into the vertex array.
#pragma once

#include "game/world.h"

#include <cstdint>

namespace game {

// The atlas rectangle a quad shows: u from Left to Right across the square,
// v from Top to Bottom down it.
struct CellRect {
    float Left;
    float Right;
    float Top;
    float Bottom;
};

// Writes the 50 x 50 square centred on (X, Y) at vertices base .. base+5, in the
// order top-left, top-right, bottom-left, top-right, bottom-right, bottom-left
// (two clockwise triangles). Each index is checked before its vertex is stored,
// so a quad that runs off the array keeps the vertices stored before the fault.
void WriteQuad(World& world, int32_t base, float X, float Y, const CellRect& cell);

} // namespace game
