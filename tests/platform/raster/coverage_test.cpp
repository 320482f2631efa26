// Which pixels a triangle covers: the fill rule, shared edges, culling, and
// inputs that must be rejected without a write outside the target.
#include "platform/raster/draw_path.h"
#include "tests/platform/raster/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace platform::raster::testing {
namespace {

// DiffuseState passes the vertex colour through, so a covered pixel holds exactly kRed; kBlack
// equals the default fill of Canvas and marks an untouched pixel.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
// Tests loop over both paths with the same expected pixels, which also holds the two to the same
// coverage.
constexpr DrawPath kPaths[] = {DrawPath::Fast, DrawPath::Reference};

struct SquareCase {
    float x0, y0, x1, y1;
    int32_t firstX, firstY, lastX, lastY; // covered pixels, inclusive
};

// Pixel centres lie on whole coordinates and corners snap to sixteenths. For example 10.03 * 16 =
// 160.48 snaps to 160, which is 10, so column 10 is in; 10.04 * 16 = 160.64 snaps to 161, just
// past 10, so the first column is 11. On the right, 15.04 snaps to 241 sixteenths, just past 15,
// and column 15 comes in.
TEST(FillRule, SquareCoversPixelsWhoseCentresAreInside) {
    const SquareCase cases[] = {
        {10, 10, 15, 15, 10, 10, 14, 14},               // 25 pixels: left/top in, right/bottom out
        {10.5f, 10.5f, 15.5f, 15.5f, 11, 11, 15, 15},   // centres strictly inside
        {10.03f, 10.0f, 15.03f, 15.0f, 10, 10, 14, 14}, // snaps to 10, 15
        {10.04f, 10.0f, 15.04f, 15.0f, 11, 10, 15, 14}, // snaps to 10 1/16, 15 1/16
        {-3, -3, 2, 2, 0, 0, 1, 1},                     // clipped at the target's corner
        {30, 30, 35, 35, 30, 30, 31, 31},               // clipped at the far corner
    };
    for (const SquareCase& c : cases) {
        for (DrawPath path : kPaths) {
            Canvas canvas(32, 32);
            Surface target = canvas.surface();
            const auto quad = MakeQuad(c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1, kRed);
            ASSERT_EQ(DrawTriangles(target, quad.data(), 2, nullptr, DiffuseState(), path), D3D_OK);
            for (int32_t y = 0; y < 32; ++y) {
                for (int32_t x = 0; x < 32; ++x) {
                    const bool inside =
                        x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                    // Every pixel of the target is compared, so a gap along the quad's diagonal
                    // fails as well as a wrong outer edge.
                    ASSERT_EQ(canvas.At(x, y), inside ? kRed : kBlack)
                        << "square " << c.x0 << "," << c.y0 << " pixel " << x << "," << y;
                }
            }
            EXPECT_TRUE(canvas.BorderIntact());
        }
    }
}

// A jittered grid of triangles tiling a rectangle, drawn with half alpha over
// black: any pixel covered twice would come out brighter, any missed stays black.
TEST(FillRule, SharedEdgesCoverEachPixelOnce) {
    constexpr int kCells = 6;
    constexpr float kCell = 9.0f;
    // A fixed seed gives the same mesh on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
    float gx[kCells + 1][kCells + 1], gy[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            // Only inner grid points move. The outline stays at 4 and 4 + 6 * 9 = 58, so the
            // covered area is known exactly however the inside is jittered.
            const bool inner = i > 0 && i < kCells && j > 0 && j < kCells;
            gx[j][i] = 4 + i * kCell + (inner ? jitter(random) : 0.0f);
            gy[j][i] = 4 + j * kCell + (inner ? jitter(random) : 0.0f);
        }
    }
    std::vector<Vertex> mesh;
    const uint32_t halfWhite = 0x80FFFFFFu;
    // Corners come from the shared grid arrays, so neighbouring triangles get bit-identical end
    // points for a common edge. Computing them separately could open gaps or overlaps that are not
    // the rasterizer's doing.
    auto corner = [&](int i, int j) { return MakeVertex(gx[j][i], gy[j][i], 0, 0, halfWhite); };
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            const bool flip = (i + j) % 2 == 1; // both diagonals appear
            const Vertex tl = corner(i, j), tr = corner(i + 1, j);
            const Vertex bl = corner(i, j + 1), br = corner(i + 1, j + 1);
            if (flip) {
                // Both ways of splitting list their corners clockwise, like MakeQuad.
                mesh.insert(mesh.end(), {tl, tr, br, tl, br, bl});
            } else {
                mesh.insert(mesh.end(), {tl, tr, bl, tr, br, bl});
            }
        }
    }
    State state = DiffuseState();
    state.blendEnable = true;
    state.srcBlend = Blend::SrcAlpha;
    state.destBlend = Blend::InvSrcAlpha;
    // A second blend would give about 128 + 128 * 127 / 255 = 192 per channel, well apart from the
    // 128 expected here. The top byte stays FF although the source alpha is only half.
    const uint32_t once = 0xFF808080u; // 255 * 128 / 255 over black
    for (DrawPath path : kPaths) {
        Canvas canvas(64, 64);
        Surface target = canvas.surface();
        // The draw call counts triangles, not vertices: 36 cells of two triangles make 72.
        const int32_t count = static_cast<int32_t>(mesh.size() / 3);
        ASSERT_EQ(DrawTriangles(target, mesh.data(), count, nullptr, state, path), D3D_OK);
        // The tiled rectangle spans 4 .. 58: pixels 4 .. 57.
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const bool inside = x >= 4 && x < 58 && y >= 4 && y < 58;
                ASSERT_EQ(canvas.At(x, y), inside ? once : kBlack) << x << "," << y;
            }
        }
    }
}

// The cull mode names the winding that is dropped, so drawn is true when the two differ or the
// mode is None.
struct CullCase {
    Cull cull;
    bool clockwise;
    bool drawn;
};

TEST(Culling, WindingAgainstCullMode) {
    const CullCase cases[] = {
        {Cull::CounterClockwise, true, true},
        {Cull::CounterClockwise, false, false},
        {Cull::Clockwise, true, false},
        {Cull::Clockwise, false, true},
        {Cull::None, true, true},
        {Cull::None, false, true},
    };
    for (const CullCase& c : cases) {
        State state = DiffuseState();
        state.cull = c.cull;
        Vertex tri[3] = {MakeVertex(2, 2, 0, 0, kRed), MakeVertex(12, 2, 0, 0, kRed),
                         MakeVertex(2, 12, 0, 0, kRed)}; // clockwise on screen
        if (!c.clockwise) {
            // Swapping two corners reverses the winding but keeps the shape, so the same pixels
            // are expected when it is drawn.
            std::swap(tri[1], tri[2]);
        }
        for (DrawPath path : kPaths) {
            Canvas canvas(16, 16);
            Surface target = canvas.surface();
            ASSERT_EQ(DrawTriangles(target, tri, 1, nullptr, state, path), D3D_OK);
            // Row 2 covers columns 2 to 11, ten pixels, and each row below has one fewer because
            // the slanted edge is a right edge and leaves out centres lying on it: 10 + 9 + ... +
            // 1 = 55.
            EXPECT_EQ(canvas.Count(kRed), c.drawn ? 55 : 0)
                << "cull " << int(c.cull) << " clockwise " << c.clockwise;
        }
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A count of 1024 means the whole 32 x 32 target is covered.
struct HostileCase {
    const char* name;
    Vertex v[3];
    int expectedRed; // -1: any number, the point is no crash and no stray write
};

// Each case must still return D3D_OK: a triangle that cannot be drawn is skipped, not reported as
// an error.
TEST(HostileInput, RejectedOrClippedWithoutStrayWrites) {
    auto p = [](float x, float y, float u = 0, float v = 0) {
        return MakeVertex(x, y, u, v, kRed);
    };
    // The thin triangle has area as given, but 1.01 and 1.02 both snap to 1, which leaves it none.
    // Bad texture positions, unlike bad screen positions, do not reject a triangle: its pixels are
    // still drawn.
    const HostileCase cases[] = {
        {"zero area, collinear", {p(1, 1), p(5, 5), p(9, 9)}, 0},
        {"zero area, one point", {p(3, 3), p(3, 3), p(3, 3)}, 0},
        {"thinner than the grid", {p(1, 1), p(30, 1.01f), p(1, 1.02f)}, 0},
        {"NaN position", {p(kNaN, 1), p(30, 1), p(1, 30)}, 0},
        {"infinite position", {p(1, 1), p(kInf, 1), p(1, 30)}, 0},
        {"1e30 position", {p(1, 1), p(1e30f, 1), p(1, 1e30f)}, 0},
        {"just beyond the guard band", {p(-2e6f, -2e6f), p(2e6f, -2e6f), p(-2e6f, 2e6f)}, 0},
        {"huge but inside the guard band", {p(-5e5f, -5e5f), p(1e6f, -5e5f), p(-5e5f, 1e6f)}, 1024},
        {"off the target", {p(100, 100), p(200, 100), p(100, 200)}, 0},
        {"1e30 texture position",
         {p(0, 0, 1e30f, -1e30f), p(64, 0, 0, 1e30f), p(0, 64, kInf, 0)},
         1024},
        {"NaN texture position", {p(0, 0, kNaN, 0), p(64, 0, 0, kNaN), p(0, 64, 0, 0)}, 1024},
        {"long sliver", {p(-5e5f, 0.2f), p(5e5f, 16.4f), p(-5e5f, 0.3f)}, -1},
    };
    // Modulating by an all-white texture leaves the red unchanged, so the counts hold whichever
    // texel a NaN or huge texture position ends up reading.
    std::vector<uint32_t> atlas(64 * 64, 0xFFFFFFFFu);
    const Texture texture{atlas.data(), 64, 64};
    for (const HostileCase& c : cases) {
        for (DrawPath path : kPaths) {
            for (const Texture* t : {static_cast<const Texture*>(nullptr), &texture}) {
                Canvas canvas(32, 32);
                Surface target = canvas.surface();
                State state = DiffuseState();
                // Without culling, a count of 0 cannot come from the winding of the corners.
                state.cull = Cull::None;
                state.colorOp = TextureOp::Modulate;
                state.colorArg2 = TextureArg::Texture;
                state.minFilter = state.magFilter = Filter::Linear;
                ASSERT_EQ(DrawTriangles(target, c.v, 1, t, state, path), D3D_OK) << c.name;
                EXPECT_TRUE(canvas.BorderIntact()) << c.name;
                if (c.expectedRed >= 0) {
                    EXPECT_EQ(canvas.Count(kRed), c.expectedRed) << c.name;
                }
            }
        }
    }
}

// Each bad argument is paired with otherwise valid ones, so a refusal can only come from the part
// that was broken.
TEST(BadArguments, RefusedWithoutWriting) {
    Canvas canvas(8, 8);
    // The quad would cover all 64 pixels, so a call that drew despite its bad argument would show
    // in the count below.
    const auto quad = MakeQuad(0, 0, 8, 8, 0, 0, 1, 1, kRed);
    uint32_t texel = 0;
    const Texture oddTexture{&texel, 3, 1};
    State oddState = DiffuseState();
    oddState.destBlend = static_cast<Blend>(77);
    Surface good = canvas.surface();
    // These copies still point at the canvas's own pixels, apart from the one whose pointer is
    // cleared, so a stray write through them is visible.
    Surface noPixels = good;
    noPixels.pixels = nullptr;
    Surface shortPitch = good;
    // A pitch of 4 is less than the width of 8, so rows would overlap.
    shortPitch.pitch = 4;
    Surface wide = good;
    wide.width = kMaxSurfaceSide + 1;
    const State plain = DiffuseState();

    EXPECT_EQ(DrawTriangleList(noPixels, quad.data(), 2, nullptr, plain), D3DERR_INVALIDCALL);
    EXPECT_EQ(DrawTriangleList(shortPitch, quad.data(), 2, nullptr, plain), D3DERR_INVALIDCALL);
    EXPECT_EQ(DrawTriangleList(wide, quad.data(), 2, nullptr, plain), D3DERR_INVALIDCALL);
    EXPECT_EQ(DrawTriangleList(good, quad.data(), 2, &oddTexture, plain), D3DERR_INVALIDCALL);
    EXPECT_EQ(DrawTriangleList(good, quad.data(), 2, nullptr, oddState), D3DERR_INVALIDCALL);
    EXPECT_EQ(DrawTriangleList(good, quad.data(), -1, nullptr, plain), D3DERR_INVALIDCALL);
    EXPECT_EQ(DrawTriangleList(good, nullptr, 1, nullptr, plain), D3DERR_INVALIDCALL);
    EXPECT_EQ(Clear(noPixels, 0), D3DERR_INVALIDCALL);
    // One count after all the refused calls covers every one of them, Clear included.
    EXPECT_EQ(canvas.Count(kBlack), 64);
    EXPECT_STREQ(FindTextureProblem(oddTexture),
                 "texture width is not a power of two within 1 to 32768");
    EXPECT_STREQ(FindStateProblem(oddState), "destination blend factor is not a known value");
    // With a count of zero no vertex is needed, so a null pointer is accepted here, while the same
    // pointer with a count of 1 is refused above.
    EXPECT_EQ(DrawTriangleList(good, nullptr, 0, nullptr, plain), D3D_OK);
}

// The colour is passed with a top byte of 00 and must be stored with FF. The canvas starts at 0 so
// that each of the 5 * 3 = 15 pixels has to be written, and the border check shows that the fill
// keeps to the width and does not run along the pitch.
TEST(ClearTarget, FillsEveryPixelWithTheTopByteSet) {
    Canvas canvas(5, 3, 0);
    Surface target = canvas.surface();
    ASSERT_EQ(Clear(target, 0x00123456u), D3D_OK);
    EXPECT_EQ(canvas.Count(0xFF123456u), 15);
    EXPECT_TRUE(canvas.BorderIntact());
}

} // namespace
} // namespace platform::raster::testing
