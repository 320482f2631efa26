// Two triangles that make one screen rectangle are drawn as the rectangle:
// which pairs are taken for one, and that the pixels come out as the plain
// rules give them for every kind of rectangle the game or anyone may draw.
#include "platform/raster/draw_path.h"
#include "platform/raster/rect_pair.h"
#include "platform/raster/triangle.h"
#include "tests/platform/raster/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace platform::raster::testing {
namespace {

// The corners of a rectangle, with the texture position and colour of each.
struct Corners {
    Vertex topLeft, topRight, bottomLeft, bottomRight;
};

Corners MakeCorners(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                    uint32_t left = 0x00FFFFFFu, uint32_t right = 0x00FFFFFFu) {
    return {MakeVertex(x0, y0, u0, v0, left), MakeVertex(x1, y0, u1, v0, right),
            MakeVertex(x0, y1, u0, v1, left), MakeVertex(x1, y1, u1, v1, right)};
}

// The ways of cutting a rectangle into two triangles and listing them.
enum class Cut {
    Game,          // TL TR BL, TR BR BL: as the game writes its squares
    OtherDiagonal, // TL TR BR, TL BR BL
    Backwards,     // the game's triangles with their vertices the other way round
    Overlapping,   // TL TR BL, TL TR BR: two halves that overlap
};

std::vector<Vertex> Cutting(const Corners& c, Cut cut) {
    switch (cut) {
    case Cut::Game:
        return {c.topLeft, c.topRight, c.bottomLeft, c.topRight, c.bottomRight, c.bottomLeft};
    case Cut::OtherDiagonal:
        return {c.topLeft, c.topRight, c.bottomRight, c.topLeft, c.bottomRight, c.bottomLeft};
    case Cut::Backwards:
        return {c.topLeft, c.bottomLeft, c.topRight, c.topRight, c.bottomLeft, c.bottomRight};
    case Cut::Overlapping:
        return {c.topLeft, c.topRight, c.bottomLeft, c.topLeft, c.topRight, c.bottomRight};
    }
    return {};
}

struct PairCase {
    const char* what;
    std::vector<Vertex> vertices;
    bool found;
    Rect pixels; // when found
};

TEST(RectanglePair, IsFoundOnlyForTwoHalvesOfOneRectangleShadedAlike) {
    const Corners square = MakeCorners(10, 10, 20, 15, 0, 0, 0.25f, 0.25f);
    Corners offCorner = square;
    offCorner.bottomRight.x += 1.0f / 16;
    std::vector<Vertex> bentTexture = Cutting(square, Cut::Game);
    bentTexture[4].u += 0.01f; // the second triangle's plane is not the first's
    std::vector<Vertex> shiftedTexture = Cutting(square, Cut::Game);
    for (int i = 3; i < 6; ++i) {
        shiftedTexture[i].u += 1.0f / 256; // the same slope, a texel further on
    }
    std::vector<Vertex> twoColours = Cutting(square, Cut::Game);
    for (int i = 3; i < 6; ++i) {
        twoColours[i].diffuse = 0x00FF0000u;
    }
    const PairCase cases[] = {
        {"the game's square", Cutting(square, Cut::Game), true, {10, 10, 20, 15}},
        {"the other diagonal", Cutting(square, Cut::OtherDiagonal), true, {10, 10, 20, 15}},
        {"listed the other way round", Cutting(square, Cut::Backwards), true, {10, 10, 20, 15}},
        {"centres on no side",
         Cutting(MakeCorners(10.5f, 10.25f, 20.5f, 15.75f, 0, 0, 1, 1), Cut::Game),
         true,
         {11, 11, 21, 16}},
        {"partly off the target",
         Cutting(MakeCorners(-5, -5, 10, 100, 0, 0, 1, 1), Cut::Game),
         true,
         {0, 0, 10, 32}},
        {"tinted",
         Cutting(MakeCorners(10, 10, 20, 15, 0, 0, 1, 1, 0xFF102030u, 0xFF102030u), Cut::Game),
         true,
         {10, 10, 20, 15}},
        {"halves that overlap", Cutting(square, Cut::Overlapping), false, {}},
        {"a corner a sixteenth off", Cutting(offCorner, Cut::Game), false, {}},
        {"the texture bent at the diagonal", bentTexture, false, {}},
        {"the second half's texture a texel on", shiftedTexture, false, {}},
        {"each half its own colour", twoColours, false, {}},
    };
    State state = GameState();
    state.cull = Cull::None;
    const std::vector<uint32_t> texels = MixedTexture(256, 256, 1);
    const Texture texture{texels.data(), 256, 256};
    for (const PairCase& c : cases) {
        const Vertex* v = c.vertices.data();
        Triangle first, second;
        ASSERT_TRUE(SetUpTriangle(v[0], v[1], v[2], &texture, state, 32, 32, nullptr, first));
        ASSERT_TRUE(SetUpTriangle(v[3], v[4], v[5], &texture, state, 32, 32, nullptr, second));
        Rect pixels{};
        ASSERT_EQ(FindRectanglePair(first, second, 32, 32, pixels), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(pixels.x1, c.pixels.x1) << c.what;
            EXPECT_EQ(pixels.y1, c.pixels.y1) << c.what;
            EXPECT_EQ(pixels.x2, c.pixels.x2) << c.what;
            EXPECT_EQ(pixels.y2, c.pixels.y2) << c.what;
        }
    }
}

// A position on the 1/16 grid half the time, anywhere the other half.
float Position(std::mt19937& random, float low, float high) {
    const float p = std::uniform_real_distribution<float>(low, high)(random);
    return random() % 2 == 0 ? std::round(p * 16) / 16 : p;
}

// A state the rectangle may be drawn with: the game's, or blending, filter,
// addressing and the colour operation changed.
State RectangleState(std::mt19937& random) {
    State s = GameState();
    s.cull = Cull::None;
    s.blendEnable = random() % 4 != 0;
    s.minFilter = random() % 4 == 0 ? Filter::Point : Filter::Linear;
    s.magFilter = random() % 4 == 0 ? Filter::Point : Filter::Linear;
    s.addressU = random() % 4 == 0 ? static_cast<Address>(random() % 3) : Address::Wrap;
    s.addressV = random() % 4 == 0 ? static_cast<Address>(random() % 3) : Address::Wrap;
    if (random() % 4 == 0) {
        s.colorOp = TextureOp::SelectArg1;
    }
    return s;
}

// Texture coordinates across `pixels` that step `texels` texel columns a
// pixel, either way, from anywhere in or around the texture.
void Across(std::mt19937& random, float pixels, int32_t size, float& from, float& to) {
    const float scales[] = {0.1f, 0.5f, 1.0f, 1.28f, 1.9f, 2.0f, 2.1f, 3.5f};
    const float texels = scales[random() % 8] * pixels;
    from = std::uniform_real_distribution<float>(-1.5f, 1.5f)(random);
    to = from + (random() % 2 == 0 ? texels : -texels) / static_cast<float>(size);
}

TEST(RectanglePair, DrawsThePixelsTheTrianglesWouldDraw) {
    constexpr int32_t kWidth = 320, kHeight = 60;
    std::mt19937 random(1234);
    const std::vector<uint32_t> narrow = MixedTexture(64, 64, 2), atlas = MixedTexture(256, 64, 3),
                                wide = MixedTexture(1024, 16, 4);
    const Texture textures[] = {
        {narrow.data(), 64, 64}, {atlas.data(), 256, 64}, {wide.data(), 1024, 16}};
    for (int round = 0; round < 400; ++round) {
        const Texture& texture = textures[random() % 3];
        const State state = RectangleState(random);
        const float x0 = Position(random, -20, 300), y0 = Position(random, -10, 50);
        const float x1 = x0 + Position(random, 0.3f, 310), y1 = y0 + Position(random, 0.3f, 40);
        float u0, u1, v0, v1;
        Across(random, x1 - x0, texture.width, u0, u1);
        Across(random, y1 - y0, texture.height, v0, v1);
        const uint32_t colours[] = {0x00FFFFFFu, 0xFFFFFFFFu, static_cast<uint32_t>(random()),
                                    static_cast<uint32_t>(random())};
        const uint32_t left = colours[random() % 4];
        const uint32_t right = random() % 4 == 0 ? colours[random() % 4] : left;
        const std::vector<Vertex> vertices =
            Cutting(MakeCorners(x0, y0, x1, y1, u0, v0, u1, v1, left, right),
                    static_cast<Cut>(random() % 3));
        const uint32_t top = random() % 2 == 0 ? 0xFFu : 0u;
        const Rect clip{static_cast<int32_t>(random() % 200), static_cast<int32_t>(random() % 40),
                        static_cast<int32_t>(100 + random() % 250), kHeight};
        const Rect* clipOrNot = random() % 2 == 0 ? &clip : nullptr;
        Canvas fast = Background(kWidth, kHeight, 5, top);
        Canvas reference = Background(kWidth, kHeight, 5, top);
        Surface fastTarget = fast.surface(), referenceTarget = reference.surface();
        ASSERT_EQ(DrawTriangles(fastTarget, vertices.data(), 2, &texture, state, DrawPath::Fast,
                                clipOrNot),
                  D3D_OK);
        ASSERT_EQ(DrawTriangles(referenceTarget, vertices.data(), 2, &texture, state,
                                DrawPath::Reference, clipOrNot),
                  D3D_OK);
        ASSERT_TRUE(fast.BorderIntact()) << "round " << round;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                ASSERT_EQ(fast.At(x, y), reference.At(x, y))
                    << "round " << round << " pixel " << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace platform::raster::testing
