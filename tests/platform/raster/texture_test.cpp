// Texture addressing, filtering and blending arithmetic, each pinned to exact
// values and checked along both drawing paths.
#include "platform/raster/draw_path.h"
#include "tests/platform/raster/canvas.h"

#include <gtest/gtest.h>

namespace platform::raster::testing {
namespace {

constexpr DrawPath kPaths[] = {DrawPath::Fast, DrawPath::Reference};
constexpr uint32_t kBlue = 0xFF0000FFu, kRed = 0xFFFF0000u, kHalf = 0xFF800080u;

struct WrapCase {
    float u0, u1;
    Filter filter;
    Address address;
    uint32_t first, rest; // pixel 0, and pixels 1 .. 63
};

// A 256-texel strip whose last quarter (columns 192 .. 255, the last cell)
// is red and the rest blue, drawn over 64 pixels.
TEST(Addressing, WrapReadsTheFarEndOfTheAtlas) {
    const WrapCase cases[] = {
        {-0.25f, 0.0f, Filter::Point, Address::Wrap, kRed, kRed},   // columns 192 .. 255
        {-0.25f, 0.0f, Filter::Linear, Address::Wrap, kHalf, kRed}, // half of column 191
        {0.0f, 0.25f, Filter::Point, Address::Wrap, kBlue, kBlue},
        {0.0f, 0.25f, Filter::Linear, Address::Wrap, kHalf, kBlue}, // half of column 255
        {0.0f, 0.25f, Filter::Linear, Address::Clamp, kBlue, kBlue},
        {0.0f, 0.25f, Filter::Linear, Address::Mirror, kBlue, kBlue},
        {1.75f, 2.0f, Filter::Point, Address::Mirror, kBlue, kBlue},  // mirrored: columns 63 .. 0
        {-0.25f, 0.0f, Filter::Point, Address::Mirror, kBlue, kBlue}, // mirrored: columns 63 .. 0
        {-1.25f, -1.0f, Filter::Point, Address::Mirror, kRed, kRed},  // upright again
        {0.75f, 1.0f, Filter::Point, Address::Clamp, kRed, kRed},
    };
    std::vector<uint32_t> strip(256, kBlue);
    std::fill(strip.begin() + 192, strip.end(), kRed);
    const Texture texture{strip.data(), 256, 1};
    for (const WrapCase& c : cases) {
        State state = GameState();
        state.minFilter = state.magFilter = c.filter;
        state.addressU = c.address;
        for (DrawPath path : kPaths) {
            Canvas canvas(64, 1);
            Surface target = canvas.surface();
            const auto quad = MakeQuad(0, 0, 64, 1, c.u0, 0, c.u1, 1);
            ASSERT_EQ(DrawTriangles(target, quad.data(), 2, &texture, state, path), D3D_OK);
            EXPECT_EQ(canvas.At(0, 0), c.first) << "u " << c.u0 << " filter " << int(c.filter);
            for (int32_t x = 1; x < 64; ++x) {
                ASSERT_EQ(canvas.At(x, 0), c.rest) << "u " << c.u0 << " pixel " << x;
            }
        }
    }
}

struct BilinearCase {
    uint32_t c00, c10, c01, c11; // one channel value, repeated in red, green and blue
    uint32_t fx, fy;             // weights of the right column and the lower row, in 1/256
    uint32_t expected;
};

// One pixel reading a 4x2 texture at a fixed position between its first four texels.
TEST(Filtering, BilinearWeightsAreEightBitsRoundedPerStep) {
    const BilinearCase cases[] = {
        {10, 200, 0, 255, 77, 200, 74}, // columns give 2 and 243, then 74.99
        {0, 255, 0, 255, 128, 0, 128},  // halfway: 127.5 rounds up
        {0, 255, 0, 255, 1, 0, 1},      // the smallest weight
        {0, 0, 255, 255, 0, 255, 254},  // 255/256 of the lower row
        {255, 255, 255, 255, 99, 99, 255},
    };
    auto grey = [](uint32_t c) { return 0xFF000000u | c << 16 | c << 8 | c; };
    for (const BilinearCase& c : cases) {
        const uint32_t texels[8] = {grey(c.c00), grey(c.c10), 0, 0, grey(c.c01), grey(c.c11), 0, 0};
        const Texture texture{texels, 4, 2};
        const float u = (0.5f + c.fx / 256.0f) / 4, v = (0.5f + c.fy / 256.0f) / 2;
        for (DrawPath path : kPaths) {
            Canvas canvas(1, 1);
            Surface target = canvas.surface();
            const auto quad = MakeQuad(0, 0, 1, 1, u, v, u, v);
            ASSERT_EQ(DrawTriangles(target, quad.data(), 2, &texture, GameState(), path), D3D_OK);
            EXPECT_EQ(canvas.At(0, 0), grey(c.expected)) << "fx " << c.fx << " fy " << c.fy;
        }
    }
}

struct BlendCase {
    Blend src, dst;
    uint32_t color, alpha, under, expected; // channel values
};

// The diffuse colour with its alpha blended over a target holding `under`.
TEST(Blending, ChannelsRoundToNearest) {
    const BlendCase cases[] = {
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 255, 128, 0, 128},  // 128.49
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 0, 128, 255, 127},  // 127.49
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 100, 64, 200, 175}, // 174.90
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 200, 1, 100, 100},  // 100.39
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 255, 255, 77, 255},
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 10, 0, 77, 77},
        {Blend::One, Blend::One, 200, 0, 100, 255},              // saturates
        {Blend::DestColor, Blend::Zero, 128, 0, 128, 64},        // 64.25
        {Blend::SrcColor, Blend::InvSrcColor, 100, 0, 200, 161}, // 160.78
        {Blend::InvDestAlpha, Blend::DestAlpha, 10, 0, 77, 77},  // target alpha reads 255
        {Blend::InvDestColor, Blend::Zero, 100, 0, 55, 78},      // 78.43
    };
    auto grey = [](uint32_t c, uint32_t a) { return a << 24 | c << 16 | c << 8 | c; };
    for (const BlendCase& c : cases) {
        State state = DiffuseState();
        state.blendEnable = true;
        state.srcBlend = c.src;
        state.destBlend = c.dst;
        for (DrawPath path : kPaths) {
            Canvas canvas(2, 2, grey(c.under, 255));
            Surface target = canvas.surface();
            const auto quad = MakeQuad(0, 0, 2, 2, 0, 0, 1, 1, grey(c.color, c.alpha));
            ASSERT_EQ(DrawTriangles(target, quad.data(), 2, nullptr, state, path), D3D_OK);
            EXPECT_EQ(canvas.Count(grey(c.expected, 255)), 4)
                << int(c.src) << "/" << int(c.dst) << " colour " << c.color;
        }
    }
}

struct StageCase {
    uint32_t texel, diffuse, under, expected;
};

// The game's state: colour = texel x diffuse, alpha = the texel's own.
TEST(Stage, TexelTimesDiffuseWithTexelAlpha) {
    const StageCase cases[] = {
        {0xFF804020u, 0x00FFFFFFu, 0xFF000000u, 0xFF804020u}, // white diffuse, alpha byte 0
        {0x00FFFFFFu, 0x00FFFFFFu, 0xFF123456u, 0xFF123456u}, // transparent texel
        {0xFF808080u, 0x00808080u, 0xFF000000u, 0xFF404040u}, // 128 * 128 / 255 = 64.25
        {0x80FF0000u, 0x00FFFFFFu, 0xFF0000FFu, 0xFF80007Fu}, // half alpha over blue
    };
    for (const StageCase& c : cases) {
        const uint32_t texels[1] = {c.texel};
        const Texture texture{texels, 1, 1};
        for (DrawPath path : kPaths) {
            Canvas canvas(3, 3, c.under);
            Surface target = canvas.surface();
            const auto quad = MakeQuad(0, 0, 3, 3, 0, 0, 1, 1, c.diffuse);
            ASSERT_EQ(DrawTriangles(target, quad.data(), 2, &texture, GameState(), path), D3D_OK);
            EXPECT_EQ(canvas.Count(c.expected), 9) << std::hex << c.texel;
        }
    }
    // No texture reads as opaque white: the diffuse colour shows, alpha 255.
    Canvas canvas(3, 3, 0xFF0000FFu);
    Surface target = canvas.surface();
    const auto quad = MakeQuad(0, 0, 3, 3, 0, 0, 1, 1, 0x00FF8000u);
    ASSERT_EQ(DrawTriangleList(target, quad.data(), 2, nullptr, GameState()), D3D_OK);
    EXPECT_EQ(canvas.Count(0xFFFF8000u), 9);
}

} // namespace
} // namespace platform::raster::testing
