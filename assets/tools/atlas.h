// The layout of stick.bmp: 4 x 4 cells of 64 x 64 texels.
//
//   row 0   walk frames, columns 0 to 3 (column 0 is also the standing picture)
//   row 1   column 0: a copy of the brick tile; the rest unused
//   row 2   column 0: the brick tile; column 3: a copy of it
//   row 3   column 0: the turf tile; column 3: a copy of it, its bottom row black
//
// Every cell is drawn at 50 x 50 pixels with bilinear filtering and wrapping texture addresses,
// which blends half a texel of the cell above into a sprite's top pixel row and half a texel of
// the cell to the left into its left column (or, mirrored, of the cell to the right into its
// right column). The copies exist for that: each tile's neighbours above and to the left continue
// its pattern, so its edges come out clean. The walk frames keep a black border on every side but
// the bottom, where the feet stand, and the cells above them (row 3, wrapping) end in black or, in
// column 0, in the turf tile's near-black outline, which vanishes against the black background.
// Everything else is pure black: transparent in the game.
#pragma once

#include "assets/tools/canvas.h"

namespace atlas {

constexpr int cell_size = 64;
constexpr int cells_across = 4;
constexpr int atlas_size = cell_size * cells_across;

// The rectangle of the cell at row, column.
constexpr Rect cell_rect(int row, int column) {
    return {column * cell_size, row * cell_size, cell_size, cell_size};
}

// Draws the whole atlas into canvas, which must be atlas_size texels square
// (throws std::invalid_argument otherwise).
void draw_atlas(Canvas canvas);

} // namespace atlas
