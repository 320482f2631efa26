// The figure finder on the committed atlas: a cell drawn plain must read as
// facing right, mirrored as facing left, at the place it was drawn, with a
// block beside it ignored. The cells are drawn here by nearest texel, not by
// the finder's own bilinear sampling, as the game's filtering is neither.
#include "tests/e2e/picture_file.h"
#include "tests/e2e/sprite_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kSize = 50.0f;

e2e::Picture BlackScreen() {
    return {kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 3, 0)};
}

// Draws walk cell `column` of `atlas` as a kSize square centred on (x, y).
void DrawCell(e2e::Picture& screen, const e2e::Picture& atlas, int column, bool mirrored, float x,
              float y) {
    const int cell = atlas.width / 4;
    const float left = x - kSize / 2;
    const float top = y - kSize / 2;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            const float u = (px - left) / kSize;
            const float v = (py - top) / kSize;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) {
                continue;
            }
            const int tx = static_cast<int>((mirrored ? 1 - u : u) * cell) % cell;
            const int ty = static_cast<int>(v * cell);
            const uint8_t* t = &atlas.rgb[(ty * atlas.width + column * cell + tx) * 3];
            std::copy(t, t + 3, &screen.rgb[(py * kWidth + px) * 3]);
        }
    }
}

// Fills `square` with a flat brick red, close to the cap's colour.
void DrawBlock(e2e::Picture& screen, const e2e::Square& square) {
    for (int py = static_cast<int>(square.top); py < square.bottom; ++py) {
        for (int px = static_cast<int>(square.left); px < square.right; ++px) {
            uint8_t* p = &screen.rgb[(py * kWidth + px) * 3];
            p[0] = 200, p[1] = 50, p[2] = 40;
        }
    }
}

class SpriteFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(e2e::LoadPicture(STICK_BMP, atlas_, problem)) << problem;
    }
    e2e::Picture atlas_;
};

struct Case {
    const char* name;
    int column;
    bool mirrored;
    float x;
    float y;
    bool blockBeside; // a block square just right of the figure
};

TEST_F(SpriteFitTest, ReadsFacingAndPlaceOfEachDrawnCell) {
    const Case cases[] = {
        {"standing, cut off by the floor", 0, false, 300.0f, 460.5f, false},
        {"walking left on the floor", 2, true, 250.5f, 460.5f, false},
        {"walking right beside a block", 1, false, 120.0f, 200.0f, true},
        {"walking left beside a block", 3, true, 120.5f, 200.0f, true},
    };
    for (const Case& c : cases) {
        e2e::Picture screen = BlackScreen();
        std::vector<e2e::Square> blocks;
        if (c.blockBeside) {
            blocks.push_back({c.x + 25.0f, c.y - 25.0f, c.x + 75.0f, c.y + 25.0f});
            DrawBlock(screen, blocks.back());
        }
        DrawCell(screen, atlas_, c.column, c.mirrored, c.x, c.y);
        const e2e::SpriteFit fit = e2e::FitSprite(screen, atlas_, blocks, kSize);
        SCOPED_TRACE(std::string(c.name) + ": " + e2e::Describe(fit));
        ASSERT_TRUE(fit.found);
        EXPECT_TRUE(fit.clear);
        EXPECT_EQ(fit.facingRight, !c.mirrored);
        EXPECT_EQ(fit.column, c.column);
        EXPECT_NEAR(fit.quadLeft + kSize / 2, c.x, 1.0);
        EXPECT_NEAR(fit.quadTop + kSize / 2, c.y, 1.0);
    }
}

TEST_F(SpriteFitTest, FindsNothingOnABlackScreen) {
    const e2e::SpriteFit fit = e2e::FitSprite(BlackScreen(), atlas_, {}, kSize);
    EXPECT_FALSE(fit.found);
    EXPECT_EQ(e2e::Describe(fit), "found=0");
}

} // namespace
