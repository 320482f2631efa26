#include "assets/tools/atlas.h"

#include "assets/tools/figure.h"
#include "assets/tools/tiles.h"

#include <stdexcept>
#include <string>

namespace atlas {

namespace {

constexpr Rgb transparent{0, 0, 0};

// Cells of the two tiles and of their copies.
constexpr Rect brick_cell = cell_rect(2, 0);
constexpr Rect turf_cell = cell_rect(3, 0);
constexpr Rect brick_above = cell_rect(1, 0);
constexpr Rect brick_left = cell_rect(2, 3);
constexpr Rect turf_left = cell_rect(3, 3);

// Draws walk frame column into its cell of the top row, leaving the border rows and columns black
// except the bottom row.
void draw_frame(Canvas& canvas, int column) {
    Canvas cell = canvas.sub(cell_rect(0, column));
    cell.clip({1, 1, cell_size - 2, cell_size - 1});
    draw_figure(cell, walk_pose(column));
}

// Copies the cell from onto the cell to.
void copy_cell(Canvas& canvas, Rect from, Rect to) {
    canvas.copy(from, to.x, to.y);
}

} // namespace

void draw_atlas(Canvas canvas) {
    if (canvas.width() != atlas_size || canvas.height() != atlas_size) {
        throw std::invalid_argument("atlas: canvas is " + std::to_string(canvas.width()) + "x" +
                                    std::to_string(canvas.height()) + ", not " +
                                    std::to_string(atlas_size) + "x" + std::to_string(atlas_size));
    }
    canvas.fill_rect({0, 0, atlas_size, atlas_size}, transparent);
    for (int column = 0; column < walk_frames; ++column) {
        draw_frame(canvas, column);
    }
    draw_brick(canvas.sub(brick_cell));
    draw_turf(canvas.sub(turf_cell));
    copy_cell(canvas, brick_cell, brick_above);
    copy_cell(canvas, brick_cell, brick_left);
    copy_cell(canvas, turf_cell, turf_left);
    canvas.fill_rect({turf_left.x, turf_left.y + cell_size - 1, cell_size, 1}, transparent);
}

} // namespace atlas
