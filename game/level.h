// The level: the player and eighteen blocks, laid out once before the window
// is shown. There is no level file; BuildIt is the layout.
#pragma once

#include "game/quad.h"
#include "game/world.h"

#include <cstdint>

namespace game {

// Atlas cells a new entity can show, by tile kind.
constexpr int32_t kTilePlayer = 1; // row 0, column 0: the player's first picture
constexpr int32_t kTileBlock = 2;  // row 2, column 0: first block tile
constexpr int32_t kTileStone = 3;  // row 3, column 0: second block tile

// The atlas rectangle a tile kind shows: column 0 of row 0, 2 or 3; all zero
// for any other kind.
CellRect TileCell(int32_t TileKind);

// Writes one textured square centred on (X, Y) at the vertex cursor and
// registers an entity there. Any other TileKind gets all-zero texture
// coordinates. Called by BuildIt only.
void AddBlock(World& world, float X, float Y, int32_t TileKind);

// Creates the player (entity 0, at (0, 100)) and the two runs of blocks.
// Called once by the load handler, after set-up and before the window shows.
void BuildIt(World& world);

} // namespace game
