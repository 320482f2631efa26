// The atlas drawing helpers: shapes stay inside their view, and bad input is named.
#include "assets/tools/atlas.h"
#include "assets/tools/canvas.h"
#include "assets/tools/figure.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using atlas::Canvas;
using atlas::Rgb;

constexpr int size = 16;
constexpr Rgb paint{200, 100, 50};
constexpr Rgb black{0, 0, 0};

// A 16 x 16 canvas whose middle 8 x 8 view at (4, 4) receives one oversized shape.
struct Scene {
    std::array<std::uint32_t, size * size> pixels{};
    Canvas whole{pixels.data(), size, size, size};
};

TEST(Canvas, ShapesStayInsideTheirViewAndFillIt) {
    const std::pair<const char*, std::function<void(Canvas&)>> shapes[] = {
        {"rectangle",
         [](Canvas& c) {
             c.fill_rect({-5, -5, 20, 20}, paint);
         }},
        {"circle",
         [](Canvas& c) {
             c.fill_circle({4, 4}, 9.0, paint);
         }},
        {"line",
         [](Canvas& c) {
             c.line({-3, 4}, {11, 4}, 12.0, paint);
         }},
        {"triangle",
         [](Canvas& c) {
             c.fill_triangle({-10, -10}, {30, -10}, {4, 30}, paint);
         }},
    };
    for (const auto& [name, draw] : shapes) {
        Scene scene;
        Canvas view = scene.whole.sub({4, 4, 8, 8});
        draw(view);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
                EXPECT_EQ(scene.whole.at(x, y), inside ? paint : black)
                    << name << " at " << x << ", " << y;
            }
        }
    }
}

// A thin line has hard edges and round ends: texels whose centres are inside, and no others.
TEST(Canvas, LineCoversTexelCentresWithinHalfItsThickness) {
    Scene scene;
    scene.whole.line({2, 8}, {12, 8}, 2.0, paint);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool inside = (y == 7 || y == 8) && x >= 1 && x <= 12;
            EXPECT_EQ(scene.whole.at(x, y) == paint, inside) << x << ", " << y;
        }
    }
}

// Runs f and returns the message of the exception of type E it throws.
template <typename E> std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(Canvas, BadInputIsRefusedByName) {
    Scene scene;
    EXPECT_EQ(message_of<std::out_of_range>([&] { (void)scene.whole.at(16, 3); }),
              "canvas: texel (16, 3) is outside the 16x16 view");
    EXPECT_EQ(message_of<std::out_of_range>([&] {
                  (void)scene.whole.sub({10, 0, 8, 8});
              }),
              "canvas: sub-view 8x8 at (10, 0) leaves the canvas");
    EXPECT_EQ(message_of<std::invalid_argument>([&] { atlas::draw_atlas(scene.whole); }),
              "atlas: canvas is 16x16, not 256x256");
    EXPECT_EQ(message_of<std::out_of_range>([] { (void)atlas::walk_pose(4); }),
              "walk frame column 4 is not between 0 and 3");
}

} // namespace
