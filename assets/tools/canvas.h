// A tiny software canvas for drawing the texture atlas.
//
// The canvas is a view over 32-bit pixels laid out as 0x00RRGGBB (what SDL calls RGB888), so the
// drawing never needs SDL: the tool hands it the locked pixels of its surface. A view can be cut
// down to one cell of the atlas with sub(); coordinates are then relative to that cell, and
// everything drawn is clipped to it, and further to any rectangle given to clip().
//
// All shapes have hard edges: a texel is painted in full when its centre (x + 0.5, y + 0.5) lies
// inside the shape, and left alone otherwise. Pure black is the game's transparent colour, so a
// blended edge would leave a dark fringe around every picture.
#pragma once

#include <cstdint>

namespace atlas {

// An opaque colour, 8 bits a channel.
struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;

    friend bool operator==(Rgb, Rgb) = default;
};

// A rectangle of texels: left, top, width, height.
struct Rect {
    int x;
    int y;
    int w;
    int h;
};

// A point in texel space; texel (i, j) covers [i, i + 1) x [j, j + 1).
struct Point {
    double x;
    double y;
};

class Canvas {
  public:
    // Views width x height pixels starting at pixels, pitch pixels apart from row to row.
    // The caller keeps the pixels alive for as long as the canvas is used.
    Canvas(std::uint32_t* pixels, int pitch, int width, int height);

    // A view of the rectangle r of this canvas (clipped to it), with its own origin at r's corner.
    Canvas sub(Rect r) const;

    // Narrows drawing to the rectangle r (in this view's coordinates) from now on.
    void clip(Rect r);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints texel (x, y) if it lies inside the clip; otherwise does nothing.
    void put(int x, int y, Rgb c);

    // Reads texel (x, y); throws std::out_of_range naming the texel when it is outside the view.
    Rgb at(int x, int y) const;

    // Fills the rectangle r.
    void fill_rect(Rect r, Rgb c);

    // Fills the disc of the given radius about centre.
    void fill_circle(Point centre, double radius, Rgb c);

    // Draws a line from a to b, thickness texels wide, with round ends.
    void line(Point a, Point b, double thickness, Rgb c);

    // Fills the triangle a, b, c (either winding).
    void fill_triangle(Point a, Point b, Point c, Rgb colour);

    // Copies the rectangle from (in this view) so that its corner lands at (to_x, to_y).
    void copy(Rect from, int to_x, int to_y);

  private:
    // The clip narrowed to the bounding box [x0, x1] x [y0, y1] of a shape, in texels.
    Rect cover(double x0, double y0, double x1, double y1) const;

    std::uint32_t* pixels_;
    int pitch_;
    int width_;
    int height_;
    Rect clip_;
};

} // namespace atlas
