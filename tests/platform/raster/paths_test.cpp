// The fast path against the reference: the same triangles, drawn both ways
// over the same picture, must agree pixel for pixel, for the game's frame and
// for random triangles under random states.
#include "platform/raster/draw_path.h"
#include "tests/platform/raster/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace platform::raster::testing {
namespace {

// Draws vertices both ways and expects the same pixels, border untouched.
void ExpectPathsAgree(const std::vector<Vertex>& vertices, const Texture* texture,
                      const State& state, const char* what) {
    // Both canvases start from seed 3, so a pixel that differs afterwards can only come from the
    // drawing.
    Canvas fast = Background(96, 80, 3), reference = Background(96, 80, 3);
    Surface fastTarget = fast.surface(), referenceTarget = reference.surface();
    const int32_t count = static_cast<int32_t>(vertices.size() / 3);
    // A failed ASSERT leaves this helper but not the test that called it, so later rounds still
    // run and report. It also stops at the first differing pixel instead of listing thousands.
    ASSERT_EQ(DrawTriangles(fastTarget, vertices.data(), count, texture, state, DrawPath::Fast),
              D3D_OK);
    ASSERT_EQ(
        DrawTriangles(referenceTarget, vertices.data(), count, texture, state, DrawPath::Reference),
        D3D_OK);
    ASSERT_TRUE(fast.BorderIntact()) << what;
    for (int32_t y = 0; y < 80; ++y) {
        for (int32_t x = 0; x < 96; ++x) {
            ASSERT_EQ(fast.At(x, y), reference.At(x, y)) << what << " pixel " << x << "," << y;
        }
    }
}

TEST(Paths, GameQuadsAgree) {
    const std::vector<uint32_t> atlas = MixedTexture(256, 256, 11);
    const Texture texture{atlas.data(), 256, 256};
    std::vector<Vertex> vertices;
    // These are centres, and the quads reach 25 pixels each way. The first spans x -25 to 25 and
    // crosses the left edge, the last spans y 35 to 85 and crosses the bottom at 80, and 40.5 puts
    // edges at 15.5 and 65.5, between whole pixels.
    const float corners[][2] = {{0, 30}, {40.5f, 20}, {60.25f, 50}, {-10, -10}, {70, 60}};
    for (int i = 0; i < 5; ++i) {
        const float cx = corners[i][0], cy = corners[i][1];
        const float u0 = 0.25f * (i % 4), v0 = i == 0 ? 0.0f : 0.5f;
        // The first quad swaps its left and right u, running from 0.25 down to 0, so the texture
        // is also stepped through backwards.
        const float left = i == 0 ? u0 + 0.25f : u0, right = i == 0 ? u0 : u0 + 0.25f;
        const auto quad = MakeQuad(cx - 25, cy - 25, cx + 25, cy + 25, left, v0, right, v0 + 0.25f);
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    ExpectPathsAgree(vertices, &texture, GameState(), "game quads");
    State point = GameState();
    point.minFilter = point.magFilter = Filter::Point;
    ExpectPathsAgree(vertices, &texture, point, "game quads, point");
}

// A texture whose rows come in repeated bands, as in a tile of flat colours.
std::vector<uint32_t> BandedTexture(int32_t width, int32_t height, uint32_t seed) {
    std::vector<uint32_t> texels = MixedTexture(width, height, seed);
    // Rows must be copied from the top down: row 2 copies row 1, which already equals row 0, so
    // rows 0 to 3 end up alike. Going upwards would only shift the rows by one.
    for (int32_t y = 1; y < height; ++y) {
        if (y % 4 != 0) {
            std::copy_n(texels.begin() + (y - 1) * width, width, texels.begin() + y * width);
        }
    }
    return texels;
}

// Screen-aligned quads at random places and scales, mirrored or not, some
// wrapping past the texture's edge, some more than once within one span.
TEST(Paths, AlignedQuadsAgree) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> position(-40.0f, 110.0f), size(1.0f, 70.0f);
    std::uniform_real_distribution<float> coord(-1.5f, 1.5f), span(-3.0f, 3.0f);
    const std::vector<uint32_t> atlas = BandedTexture(256, 64, 8);
    const Texture texture{atlas.data(), 256, 64};
    for (int round = 0; round < 200; ++round) {
        State state = GameState();
        state.blendEnable = random() % 4 != 0;
        // With culling off no triangle is dropped for its winding, which would let both paths
        // agree on pixels neither had drawn.
        state.cull = Cull::None;
        const uint32_t diffuse = random() % 2 == 0 ? 0x00FFFFFFu : random();
        std::vector<Vertex> vertices;
        for (int q = 0; q < 4; ++q) {
            const float x = position(random), y = position(random);
            // The first quad of a round is 95 pixels wide and covers 2.5 texture widths, 640
            // texels, so u passes a whole number at least twice along its full width. The others
            // take random sizes, and a negative du mirrors them.
            const float w = q == 0 ? 95.0f : size(random), h = size(random);
            const float u = coord(random), v = coord(random);
            const float du = q == 0 ? 2.5f : span(random), dv = span(random) / 4;
            const auto quad = MakeQuad(x, y, x + w, y + h, u, v, u + du, v + dv, diffuse);
            vertices.insert(vertices.end(), quad.begin(), quad.end());
        }
        ExpectPathsAgree(vertices, &texture, state, ("round " + std::to_string(round)).c_str());
    }
}

// A random state: every field drawn from its whole range, tilted toward the
// combinations the fast path takes.
State RandomState(std::mt19937& random) {
    // Each call advances the shared generator, so adding, removing or reordering picks changes
    // this state and everything drawn after it. The counts are written by hand and must follow the
    // enums they are cast to.
    auto pick = [&](int n) { return static_cast<uint8_t>(random() % n); };
    State s;
    s.cull = Cull::None;
    s.blendEnable = pick(4) != 0;
    // One draw decides both blend factors, so half the states get the matched pair. Independent
    // picks from ten values each would hit it about once in a hundred.
    const bool usual = pick(2) == 0;
    s.srcBlend = usual ? Blend::SrcAlpha : static_cast<Blend>(pick(10));
    s.destBlend = usual ? Blend::InvSrcAlpha : static_cast<Blend>(pick(10));
    s.minFilter = static_cast<Filter>(pick(2));
    s.magFilter = static_cast<Filter>(pick(2));
    s.addressU = pick(2) == 0 ? Address::Wrap : static_cast<Address>(pick(3));
    s.addressV = pick(2) == 0 ? Address::Wrap : static_cast<Address>(pick(3));
    // The other half keep the stage fields that a new State starts with.
    if (pick(2) == 0) {
        s.colorOp = static_cast<TextureOp>(pick(4));
        s.colorArg1 = static_cast<TextureArg>(pick(3));
        s.colorArg2 = static_cast<TextureArg>(pick(3));
        s.alphaOp = static_cast<TextureOp>(pick(4));
        s.alphaArg1 = static_cast<TextureArg>(pick(3));
        s.alphaArg2 = static_cast<TextureArg>(pick(3));
    }
    return s;
}

TEST(Paths, RandomTrianglesAndStatesAgree) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> position(-30.0f, 120.0f), coord(-2.0f, 2.0f);
    const std::vector<uint32_t> atlas = MixedTexture(64, 32, 5);
    const Texture texture{atlas.data(), 64, 32};
    for (int round = 0; round < 300; ++round) {
        const State state = RandomState(random);
        const bool constantDiffuse = random() % 2 == 0;
        const uint32_t diffuse = random() % 2 == 0 ? 0x00FFFFFFu : random();
        std::vector<Vertex> vertices;
        for (int i = 0; i < 12; ++i) {
            const uint32_t d = constantDiffuse ? diffuse : random();
            // The order in which the four random arguments are evaluated is left to the compiler,
            // so a round's triangles may differ between builds. Both paths still get the same
            // ones.
            vertices.push_back(
                MakeVertex(position(random), position(random), coord(random), coord(random), d));
        }
        const Texture* t = random() % 8 == 0 ? nullptr : &texture;
        ExpectPathsAgree(vertices, t, state, ("round " + std::to_string(round)).c_str());
    }
}

} // namespace

// A clipped draw gives every pixel inside the clip the value of the full draw
// and leaves every pixel outside alone: the device redraws only what changed.
TEST(Paths, ClippedDrawEqualsTheFullDrawInsideTheClip) {
    const std::vector<uint32_t> atlas = MixedTexture(256, 256, 5);
    const Texture texture{atlas.data(), 256, 256};
    std::vector<Vertex> vertices;
    const float corners[][2] = {{0, 30}, {40.5f, 20}, {60.25f, 50}, {33.75f, 41.5f}, {70, 60}};
    for (int i = 0; i < 5; ++i) {
        // The last quad's u runs from 1.0 to 1.25, past the texture's edge, so addressing is
        // covered under a clip too.
        const float cx = corners[i][0], cy = corners[i][1];
        const auto quad =
            MakeQuad(cx - 25, cy - 25, cx + 25, cy + 25, 0.25f * i, 0.5f, 0.25f * i + 0.25f, 0.75f);
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    const int32_t count = static_cast<int32_t>(vertices.size() / 3);
    Canvas full = Background(96, 80, 9);
    Surface fullTarget = full.surface();
    ASSERT_EQ(DrawTriangleList(fullTarget, vertices.data(), count, &texture, GameState()), D3D_OK);
    // In turn: an inner rectangle, the whole target, a single column, a clip reaching beyond the
    // target that leaves rows 0 to 6, and an empty one that must succeed and change nothing.
    const Rect clips[] = {
        {10, 12, 47, 33}, {0, 0, 96, 80}, {61, 3, 62, 79}, {-5, -5, 200, 7}, {50, 50, 50, 60}};
    for (const Rect& clip : clips) {
        Canvas clipped = Background(96, 80, 9);
        Canvas untouched = Background(96, 80, 9);
        Surface target = clipped.surface();
        ASSERT_EQ(
            DrawTriangleListClipped(target, vertices.data(), count, &texture, GameState(), clip),
            D3D_OK);
        ASSERT_TRUE(clipped.BorderIntact());
        for (int32_t y = 0; y < 80; ++y) {
            for (int32_t x = 0; x < 96; ++x) {
                // The right and bottom edges are exclusive: for the first clip, column 46 is
                // inside and column 47 must keep its background.
                const bool inside = x >= clip.x1 && x < clip.x2 && y >= clip.y1 && y < clip.y2;
                ASSERT_EQ(clipped.At(x, y), inside ? full.At(x, y) : untouched.At(x, y))
                    << "clip " << clip.x1 << "," << clip.y1 << " pixel " << x << "," << y;
            }
        }
    }
}

// Squares whose sides lie just inside or outside the centres of the clip's
// outer pixels, by less than the snapping or by about a pixel: every pixel
// they reach inside the clip is drawn as the full draw draws it.
TEST(Paths, SquaresAtTheClipsSidesAreDrawnWhereTheyReachIn) {
    const std::vector<uint32_t> atlas = MixedTexture(64, 64, 6);
    const Texture texture{atlas.data(), 64, 64};
    const Rect clip{30, 20, 60, 50};
    const float offsets[] = {-1.03f, -0.97f, -0.5f, -0.04f, -0.02f, 0.0f, 0.02f, 0.04f, 0.5f};
    const auto first = [](int32_t side) { return static_cast<float>(side); };
    const auto last = [](int32_t side) { return static_cast<float>(side - 1); };
    for (float d : offsets) {
        // One square from outside each side, its edge d past that side's outer centres.
        const float sides[][4] = {{10, 25, first(clip.x1) + d, 40},
                                  {last(clip.x2) - d, 25, 90, 40},
                                  {35, 5, 55, first(clip.y1) + d},
                                  {35, last(clip.y2) - d, 55, 70}};
        for (const auto& s : sides) {
            const auto quad = MakeQuad(s[0], s[1], s[2], s[3], 0.1f, 0.2f, 0.6f, 0.7f);
            Canvas full = Background(96, 80, 4), clipped = Background(96, 80, 4);
            Surface fullTarget = full.surface(), clippedTarget = clipped.surface();
            ASSERT_EQ(DrawTriangleList(fullTarget, quad.data(), 2, &texture, GameState()), D3D_OK);
            ASSERT_EQ(
                DrawTriangleListClipped(clippedTarget, quad.data(), 2, &texture, GameState(), clip),
                D3D_OK);
            for (int32_t y = clip.y1; y < clip.y2; ++y) {
                for (int32_t x = clip.x1; x < clip.x2; ++x) {
                    ASSERT_EQ(clipped.At(x, y), full.At(x, y))
                        << "offset " << d << " pixel " << x << "," << y;
                }
            }
        }
    }
}

} // namespace platform::raster::testing
