// Checks the committed stick.bmp against what the game needs from each of its cells.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int cell = 64;

// A named rectangle of texels in the atlas.
struct Strip {
    const char* name;
    int x;
    int y;
    int w;
    int h;
};

class AtlasFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_Surface* loaded = SDL_LoadBMP(STICK_BMP);
        ASSERT_NE(loaded, nullptr) << STICK_BMP << ": " << SDL_GetError();
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
    }

    static void TearDownTestSuite() {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }

    void SetUp() override { ASSERT_NE(surface, nullptr); }

    // The texel at (x, y) as 0x00RRGGBB.
    static std::uint32_t texel(int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }

    // How many texels of s are pure black (transparent in the game).
    static int black_in(const Strip& s) {
        int n = 0;
        for (int y = s.y; y < s.y + s.h; ++y) {
            for (int x = s.x; x < s.x + s.w; ++x) {
                n += texel(x, y) == 0 ? 1 : 0;
            }
        }
        return n;
    }

    // How many texels of s are not pure black.
    static int opaque_in(const Strip& s) { return s.w * s.h - black_in(s); }

    // Whether walk frames a and b differ somewhere.
    static bool frames_differ(int a, int b) {
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                if (texel(a * cell + x, y) != texel(b * cell + x, y)) {
                    return true;
                }
            }
        }
        return false;
    }

    static SDL_Surface* surface;
};

SDL_Surface* AtlasFile::surface = nullptr;

TEST_F(AtlasFile, IsFourByFourCellsOfSixtyFour) {
    EXPECT_EQ(surface->w, 4 * cell);
    EXPECT_EQ(surface->h, 4 * cell);
}

// The tiles, and the texels that filtering blends into their top and left edges, are opaque.
TEST_F(AtlasFile, TilesAndTheirBledEdgesHoldNoTransparentTexel) {
    const Strip strips[] = {
        {"brick tile", 0, 2 * cell, cell, cell},
        {"turf tile", 0, 3 * cell, cell, cell},
        {"row above the brick tile", 0, 2 * cell - 1, cell, 1},
        {"column left of the brick tile", 4 * cell - 1, 2 * cell, 1, cell},
        {"column left of the turf tile", 4 * cell - 1, 3 * cell, 1, cell - 1},
    };
    for (const Strip& s : strips) {
        EXPECT_EQ(black_in(s), 0) << s.name;
    }
}

// The bottom rows of the last row of cells wrap round into the walk frames' top pixel row.
TEST_F(AtlasFile, RowsAboveTheWalkFramesVanishOnBlack) {
    EXPECT_EQ(opaque_in({"", cell, 4 * cell - 1, 3 * cell, 1}), 0);
    for (int x = 0; x < cell; ++x) {
        const std::uint32_t t = texel(x, 4 * cell - 1);
        const int brightest = std::max({t >> 16, (t >> 8) & 0xFFu, t & 0xFFu});
        EXPECT_LE(brightest, 24) << "turf tile bottom row, texel " << x;
    }
}

TEST_F(AtlasFile, WalkFramesAreFiguresStandingInATransparentBorder) {
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE("walk frame column " + std::to_string(column));
        const int x0 = column * cell;
        EXPECT_EQ(opaque_in({"", x0, 0, cell, 1}), 0) << "top row";
        EXPECT_EQ(opaque_in({"", x0, 0, 1, cell}), 0) << "left column";
        EXPECT_EQ(opaque_in({"", x0 + cell - 1, 0, 1, cell}), 0) << "right column";
        EXPECT_GT(opaque_in({"", x0, cell - 1, cell, 1}), 0) << "feet on the bottom row";
        EXPECT_GT(opaque_in({"", x0, 0, cell, cell}), 500) << "figure";
    }
}

TEST_F(AtlasFile, WalkFramesArePairwiseDifferent) {
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_TRUE(frames_differ(a, b)) << "columns " << a << " and " << b;
        }
    }
}

} // namespace
