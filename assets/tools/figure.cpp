// The walk is the classic four-drawing cycle: a passing pose (one foot planted under the hip, the
// other swinging past it, lifted), then a contact pose (the swinging foot lands in front, the
// planted one pushes off behind), then the same two with the legs' roles swapped. The arms swing
// against the legs. Contact poses sit the hip a little lower, so the figure bobs as it walks.
//
// The figure faces right: a cap with its peak forward, a nose, an eye on the forward side, shoes
// pointing forward and a slight forward lean. Mirrored, it faces left just as clearly. The feet
// reach the cell's bottom row, since the game rests the bottom edge of the sprite on the ground.
#include "assets/tools/figure.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace atlas {

namespace {

// Colours of the figure; far limbs are a darker shade of the near ones.
constexpr Rgb near_limb{250, 250, 240};
constexpr Rgb far_limb{130, 140, 170};
constexpr Rgb skin{255, 212, 160};
constexpr Rgb cap{235, 45, 40};
constexpr Rgb eye{30, 20, 60};
constexpr Rgb shirt{50, 130, 255};
constexpr Rgb near_shoe{255, 165, 30};
constexpr Rgb far_shoe{160, 100, 30};

// Sizes in texels.
constexpr double limb_width = 5.0;
constexpr double body_width = 7.0;
constexpr double shoe_width = 4.0;
constexpr double head_radius = 8.0;

// The two leg shapes of the passing pose.
constexpr Leg planted{{33.0, 49.5}, {30.5, 61.5}, {37.0, 61.5}};
constexpr Leg swinging{{37.5, 47.5}, {30.0, 55.0}, {35.5, 56.0}};

// The two leg shapes of the contact pose.
constexpr Leg leading{{38.5, 50.0}, {44.0, 61.5}, {49.5, 60.0}};
constexpr Leg trailing{{27.0, 50.5}, {21.0, 59.0}, {25.5, 61.5}};

// Arm shapes: hanging slightly forward or back while passing, swung out at contact.
constexpr Arm hanging_forward{{36.0, 32.5}, {40.0, 38.5}};
constexpr Arm hanging_back{{30.0, 32.5}, {27.0, 39.5}};
constexpr Arm swung_forward{{39.5, 32.0}, {45.0, 36.0}};
constexpr Arm swung_back{{28.5, 33.0}, {23.0, 38.5}};

// The body of the passing pose (upright, high) and of the contact pose (lower, leaning on).
constexpr Point passing_head{35.0, 14.5};
constexpr Point passing_neck{34.0, 24.0};
constexpr Point passing_hip{31.5, 37.5};
constexpr Point contact_head{35.0, 16.0};
constexpr Point contact_neck{34.0, 25.5};
constexpr Point contact_hip{32.0, 39.0};

// A passing pose, upright and high, with the given near and far limbs.
Pose passing(Leg near_leg, Leg far_leg, Arm near_arm, Arm far_arm) {
    return {passing_head, passing_neck, passing_hip, near_leg, far_leg, near_arm, far_arm};
}

// A contact pose, lower and leaning on, with the given near and far limbs.
Pose contact(Leg near_leg, Leg far_leg, Arm near_arm, Arm far_arm) {
    return {contact_head, contact_neck, contact_hip, near_leg, far_leg, near_arm, far_arm};
}

// The shoulder sits a little below the neck along the body.
Point shoulder_of(const Pose& p) {
    return {p.neck.x + (p.hip.x - p.neck.x) * 0.2, p.neck.y + (p.hip.y - p.neck.y) * 0.2};
}

// Draws one leg from the hip.
void draw_leg(Canvas& cell, Point hip, const Leg& leg, Rgb limb, Rgb shoe) {
    cell.line(hip, leg.knee, limb_width, limb);
    cell.line(leg.knee, leg.heel, limb_width, limb);
    cell.line(leg.heel, leg.toe, shoe_width, shoe);
}

// Draws one arm from the shoulder.
void draw_arm(Canvas& cell, Point shoulder, const Arm& arm, Rgb limb) {
    cell.line(shoulder, arm.elbow, limb_width, limb);
    cell.line(arm.elbow, arm.hand, limb_width, limb);
}

// Draws the head: face, nose, eye, and a cap whose peak points forward.
void draw_head(Canvas& cell, Point head) {
    cell.fill_circle({head.x + 7.5, head.y + 2.0}, 2.5, skin);
    cell.fill_circle(head, head_radius, skin);
    Canvas crown = cell;
    crown.clip({0, 0, cell.width(), static_cast<int>(head.y - 1.0)});
    crown.fill_circle(head, head_radius + 0.6, cap);
    cell.fill_triangle({head.x, head.y - 4.0}, {head.x + 13.0, head.y - 1.0},
                       {head.x, head.y - 1.0}, cap);
    cell.fill_rect({static_cast<int>(head.x + 3.0), static_cast<int>(std::lround(head.y)), 2, 3},
                   eye);
}

} // namespace

Pose walk_pose(int column) {
    switch (column) {
    case 0:
        return passing(planted, swinging, hanging_back, hanging_forward);
    case 1:
        return contact(trailing, leading, swung_forward, swung_back);
    case 2:
        return passing(swinging, planted, hanging_forward, hanging_back);
    case 3:
        return contact(leading, trailing, swung_back, swung_forward);
    default:
        throw std::out_of_range("walk frame column " + std::to_string(column) +
                                " is not between 0 and " + std::to_string(walk_frames - 1));
    }
}

void draw_figure(Canvas cell, const Pose& pose) {
    const Point shoulder = shoulder_of(pose);
    draw_arm(cell, shoulder, pose.far_arm, far_limb);
    draw_leg(cell, pose.hip, pose.far_leg, far_limb, far_shoe);
    cell.line(pose.head, pose.neck, limb_width, skin);
    cell.line(pose.neck, pose.hip, body_width, shirt);
    draw_head(cell, pose.head);
    draw_leg(cell, pose.hip, pose.near_leg, near_limb, near_shoe);
    draw_arm(cell, shoulder, pose.near_arm, near_limb);
}

} // namespace atlas
