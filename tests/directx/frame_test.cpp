// One frame of the built level, probed pixel by pixel against the atlas.
#include "directx/render_me.h"
#include "game/level.h"
#include "game_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace game;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTolerance = 3; // per channel: the rasterizer's 8-bit filter weights

struct Color {
    double r, g, b, a;
};

Color Unpack(uint32_t argb) {
    return {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
            double(argb >> 24)};
}

// The atlas read bilinearly at (u, v) with texel centres at +0.5 and wrap.
Color Sample(const platform::Direct3DTexture8& atlas, double u, double v) {
    // Subtracting half a texel puts whole numbers on texel centres: u * width = 10.25 gives s =
    // 9.75, so texel 9 weighs 0.25 and texel 10 weighs 0.75.
    const double s = u * atlas.Width() - 0.5;
    const double t = v * atlas.Height() - 0.5;
    // A plain cast would round towards zero. At u = 0, s is -0.5 and floor gives x0 = -1 with fx =
    // 0.5; a cast would give 0 and a negative weight.
    const int x0 = int(std::floor(s));
    const int y0 = int(std::floor(t));
    const double fx = s - x0;
    const double fy = t - y0;
    auto texel = [&](int x, int y) {
        const int w = atlas.Width();
        const int h = atlas.Height();
        // In C++ the % of a negative number keeps its sign, so the size is added and reduced
        // again: x = -1 at width 256 becomes 255.
        return Unpack(atlas.Texel(((x % w) + w) % w, ((y % h) + h) % h));
    };
    Color c{};
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const Color texels[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1),
                             texel(x0 + 1, y0 + 1)};
    for (int i = 0; i < 4; ++i) {
        c.r += weights[i] * texels[i].r;
        c.g += weights[i] * texels[i].g;
        c.b += weights[i] * texels[i].b;
        c.a += weights[i] * texels[i].a;
    }
    return c;
}

// The colour a quad's texel gives over a black background.
Color OverBlack(Color c) {
    // Black adds nothing to the blend, so only the source share is left: 200 at alpha 51 gives 40.
    return {c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255, 255};
}

::testing::AssertionResult Near(uint32_t pixel, Color expected, int x, int y) {
    const Color seen = Unpack(pixel);
    if (std::abs(seen.r - expected.r) <= kTolerance &&
        std::abs(seen.g - expected.g) <= kTolerance &&
        std::abs(seen.b - expected.b) <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << seen.r << "," << seen.g << "," << seen.b
           << ", expected " << expected.r << "," << expected.g << "," << expected.b;
}

class FrameTest : public testing_support::GameSetupTest {
  protected:
    // RenderMe needs both the device objects from SetUpGame and the world filled by BuildIt, so it
    // runs last; the tests then only read that frame.
    void SetUp() override {
        GameSetupTest::SetUp();
        SetUpGame();
        BuildIt(*world);
        RenderMe(dx, *world);
    }

    uint32_t Pixel(int x, int y) const {
        return dx.D3DDevice->Picture()[static_cast<size_t>(y) * kWidth + x];
    }

    // The colour of the block quad `entity` at pixel (x, y): its cell sampled
    // at the pixel centre.
    Color BlockTexel(int entity, int x, int y) const {
        const Entity& e = world->Entities[entity];
        const TLVertex& topLeft = world->Vertices[6 * entity];
        // The 50 pixel quad spans a quarter of the atlas: for e.X = 40, x = 15 gives the corner's
        // tu and x = 40 gives tu + 0.125. No half pixel is added because Direct3D 8 has pixel
        // centres at whole coordinates.
        const double u = topLeft.tu + (x - (e.X - 25)) / 50.0 * 0.25;
        const double v = topLeft.tv + (y - (e.Y - 25)) / 50.0 * 0.25;
        return OverBlack(Sample(*dx.Texture, u, v));
    }
};

} // namespace

TEST_F(FrameTest, EveryBlockShowsItsTileAtItsPlace) {
    for (int entity = 1; entity <= 18; ++entity) {
        const Entity& e = world->Entities[entity];
        // The offsets keep at least 5 pixels from the quad's edges. This dx hides the fixture's dx
        // inside the loop only; Pixel and BlockTexel still read the member.
        for (const int dx : {-20, 0, 12}) {
            for (const int dy : {-12, 0, 20}) {
                const int x = int(e.X) + dx;
                const int y = int(e.Y) + dy;
                if (entity == 1 && x < 45) {
                    continue; // block 10 is drawn over the left of block 1
                }
                EXPECT_TRUE(Near(Pixel(x, y), BlockTexel(entity, x, y), x, y))
                    << "block " << entity;
            }
        }
    }
}

TEST_F(FrameTest, PlayerShowsItsRightHalfUnderTheBlocks) {
    int figurePixels = 0;
    for (int y = 75; y < 125; ++y) {
        for (int x = 0; x < 25; ++x) {
            // Block 11 at (40, 100) covers x 15 and up and is drawn later.
            const int entity = x < 15 ? 0 : 11;
            EXPECT_TRUE(Near(Pixel(x, y), BlockTexel(entity, x, y), x, y)) << "entity " << entity;
            if (entity == 0 && (Pixel(x, y) & 0xFFFFFF) != 0) {
                ++figurePixels;
            }
        }
    }
    // A blank cell drawn as black would pass the comparisons above, so some lit pixels of entity 0
    // are required too.
    EXPECT_GT(figurePixels, 20) << "the player's picture is visible";
}

TEST_F(FrameTest, OutsideTheNineteenSquaresAllIsBlack) {
    auto covered = [&](int x, int y) {
        for (int entity = 0; entity <= 18; ++entity) {
            const Entity& e = world->Entities[entity];
            if (x >= e.X - 25 && x < e.X + 25 && y >= e.Y - 25 && y < e.Y + 25) {
                return true;
            }
        }
        return false;
    };
    int black = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!covered(x, y)) {
                ASSERT_EQ(Pixel(x, y) & 0xFFFFFF, 0u) << "at (" << x << "," << y << ")";
                ++black;
            }
        }
    }
    // Of 307200 pixels, 19 squares of 50 x 50 hide at most 47500, leaving at least 259700. The
    // bound catches a covered() that skips too much.
    EXPECT_GT(black, 250000);
}
