#include "assets/tools/tiles.h"

#include <algorithm>
#include <cstdint>

namespace atlas {

namespace {

// A fixed hash of a texel position and a salt: the tiles' only "randomness", the same every run.
std::uint32_t hash(int x, int y, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// A value from -spread to +spread picked by the hash.
int jitter(std::uint32_t h, int spread) {
    return static_cast<int>(h % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
}

// c lightened (delta > 0) or darkened, kept within 1..255 so it never becomes pure black.
Rgb shade(Rgb c, int delta) {
    auto channel = [delta](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(int{v} + delta, 1, 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Paints the outline: one texel on the top and left edge, two on the bottom and right.
void draw_outline(Canvas& cell, Rgb c) {
    const int w = cell.width();
    const int h = cell.height();
    cell.fill_rect({0, 0, w, 1}, c);
    cell.fill_rect({0, 0, 1, h}, c);
    cell.fill_rect({0, h - 2, w, 2}, c);
    cell.fill_rect({w - 2, 0, 2, h}, c);
}

constexpr int course_height = 16;
constexpr int brick_length = 32;
constexpr int mortar = 2;

constexpr Rgb brick_outline{24, 14, 10};
constexpr Rgb mortar_colour{150, 138, 120};
constexpr Rgb brick_colour{182, 64, 42};

// Paints one brick whose top-left texel is (x0, y0), with a lit top and a shaded bottom.
void draw_one_brick(Canvas& cell, int x0, int y0, std::uint32_t salt) {
    const Rgb base = shade(brick_colour, jitter(hash(x0, y0, salt), 18));
    const int w = brick_length - mortar;
    const int h = course_height - mortar;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int light = jitter(hash(x0 + x, y0 + y, salt + 1), 7);
            if (y < 2) {
                light += 30;
            } else if (y >= h - 2) {
                light -= 35;
            }
            cell.put(x0 + x, y0 + y, shade(base, light));
        }
    }
}

constexpr Rgb turf_outline{10, 16, 9};
constexpr Rgb soil{104, 78, 56};
constexpr Rgb stone{150, 146, 136};
constexpr Rgb grass{70, 186, 56};
constexpr Rgb grass_light{132, 228, 92};
constexpr Rgb grass_dark{40, 130, 40};

// A stone set in the soil: an oval given by its centre and half sizes.
struct Stone {
    double x;
    double y;
    double rx;
    double ry;
};

// The stones of the turf tile, placed by hand so none crosses the outline.
constexpr Stone stones[] = {
    {12, 25, 8, 5}, {33, 22, 7, 4.5}, {52, 27, 7, 5.5}, {22, 38, 9, 5.5},
    {44, 41, 8, 5}, {9, 52, 6, 4.5},  {31, 53, 8, 5},   {52, 54, 7, 4.5},
};

// Paints one stone: lit towards the top left, shaded towards the bottom right.
void draw_stone(Canvas& cell, const Stone& s, std::uint32_t salt) {
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            const double dx = (x + 0.5 - s.x) / s.rx;
            const double dy = (y + 0.5 - s.y) / s.ry;
            if (dx * dx + dy * dy > 1.0) {
                continue;
            }
            int light = jitter(hash(x, y, salt), 6);
            if (dx + dy < -0.9) {
                light += 28;
            } else if (dx + dy > 0.8) {
                light -= 40;
            }
            cell.put(x, y, shade(stone, light));
        }
    }
}

// How far down the grass reaches in column x: ragged, in tufts three texels wide.
int grass_depth(int x) {
    return 8 + static_cast<int>(hash(x / 3, 0, 91) % 5);
}

// Paints the grass along the top, over the soil.
void draw_grass(Canvas& cell) {
    for (int x = 0; x < cell.width(); ++x) {
        const int depth = grass_depth(x);
        for (int y = 0; y < depth; ++y) {
            Rgb c = grass;
            if (y < 3) {
                c = grass_light;
            } else if (y >= depth - 2) {
                c = grass_dark;
            }
            cell.put(x, y, shade(c, jitter(hash(x, y, 92), 6)));
        }
    }
}

} // namespace

void draw_brick(Canvas cell) {
    cell.fill_rect({0, 0, cell.width(), cell.height()}, mortar_colour);
    for (int course = 0; course * course_height < cell.height(); ++course) {
        const int offset = (course % 2) * (brick_length / 2);
        for (int x = offset - brick_length; x < cell.width(); x += brick_length) {
            draw_one_brick(cell, x + mortar, course * course_height, 7);
        }
    }
    draw_outline(cell, brick_outline);
}

void draw_turf(Canvas cell) {
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            cell.put(x, y, shade(soil, jitter(hash(x, y, 93), 10) - y / 4));
        }
    }
    std::uint32_t salt = 100;
    for (const Stone& s : stones) {
        draw_stone(cell, s, salt++);
    }
    draw_grass(cell);
    draw_outline(cell, turf_outline);
}

} // namespace atlas
