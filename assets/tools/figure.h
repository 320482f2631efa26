// The player's stick figure: one walking pose per atlas column of the top row.
#pragma once

#include "assets/tools/canvas.h"

namespace atlas {

// One leg: the hip is shared with the body; the shoe runs from heel to toe.
struct Leg {
    Point knee;
    Point heel;
    Point toe;
};

// One arm: the shoulder is shared with the body.
struct Arm {
    Point elbow;
    Point hand;
};

// Where every joint of the figure is, in the 64 x 64 texels of its cell. "Near" limbs are on the
// viewer's side and drawn over the body; "far" limbs are behind it and drawn darker.
struct Pose {
    Point head;
    Point neck;
    Point hip;
    Leg near_leg;
    Leg far_leg;
    Arm near_arm;
    Arm far_arm;
};

// The number of walk frames, shown left to right and then again from the first.
constexpr int walk_frames = 4;

// The pose for walk frame column 0 to 3; column 0 is also the standing picture.
// Throws std::out_of_range for any other column.
Pose walk_pose(int column);

// Draws the figure facing right into cell (its coordinates are the cell's own).
void draw_figure(Canvas cell, const Pose& pose);

} // namespace atlas
