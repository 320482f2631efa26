// The game's frame as benchmark input: a 256x256 atlas laid out like the
// game's (4x4 cells of 64 texels; row 0 stick-figure frames on transparent
// black, rows 2 and 3 opaque brick tiles) and the 180 vertices of quads 0 to
// 29 as the level leaves them before the first key press. Shared by every
// frame benchmark so they all draw the same picture.
#pragma once

#include "platform/raster/raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int32_t kAtlasSide = 256;
constexpr int32_t kCell = 64;
constexpr int32_t kTargetWidth = 640;
constexpr int32_t kTargetHeight = 480;
constexpr int32_t kQuads = 30;
constexpr float kHalfSize = 25.0f;

// One quad of the frame: its centre and the top-left of its atlas cell.
struct FrameQuad {
    float cx, cy, u, v;
    bool empty; // all six vertices zero
};

// Quads 0 to 29: the player, nine blocks on a diagonal, nine blocks mostly
// below the window, and eleven unused all-zero quads.
inline std::array<FrameQuad, kQuads> FrameQuads() {
    std::array<FrameQuad, kQuads> quads{};
    quads[0] = {0.0f, 100.0f, 0.0f, 0.0f, false};
    for (int i = 1; i <= 9; ++i) {
        quads[i] = {50.0f * i, 50.0f * i, 0.0f, 0.5f, false};
    }
    for (int i = 10; i <= 18; ++i) {
        quads[i] = {20.0f * i, 50.0f * i, 0.0f, 0.75f, false};
    }
    for (int i = 19; i < kQuads; ++i) {
        quads[i] = {0.0f, 0.0f, 0.0f, 0.0f, true};
    }
    return quads;
}

// The 180 vertices, six per quad: TL, TR, BL, TR, BR, BL.
inline std::vector<platform::raster::Vertex> FrameVertices() {
    using platform::raster::Vertex;
    std::vector<Vertex> out;
    for (const FrameQuad& q : FrameQuads()) {
        if (q.empty) {
            out.insert(out.end(), 6, Vertex{});
            continue;
        }
        auto at = [&](float dx, float dy, float du, float dv) {
            return Vertex{q.cx + dx, q.cy + dy, 0.0f, 1.0f, 0x00FFFFFFu, 0u, q.u + du, q.v + dv};
        };
        const Vertex tl = at(-kHalfSize, -kHalfSize, 0, 0),
                     tr = at(kHalfSize, -kHalfSize, 0.25f, 0);
        const Vertex bl = at(-kHalfSize, kHalfSize, 0, 0.25f);
        const Vertex br = at(kHalfSize, kHalfSize, 0.25f, 0.25f);
        out.insert(out.end(), {tl, tr, bl, tr, br, bl});
    }
    return out;
}

// A stick figure: head ring, body, arms and legs, opaque white on transparent black.
inline bool StickTexel(int32_t x, int32_t y) {
    const int32_t hx = x - 32, hy = y - 14, r2 = hx * hx + hy * hy;
    const bool head = r2 >= 64 && r2 <= 100;
    const bool body = (x == 32 || x == 33) && y >= 24 && y <= 44;
    const bool arms = y == 30 && x >= 20 && x <= 44;
    const int32_t leg = y - 44;
    const bool legs = leg >= 0 && leg <= 16 && (x == 32 - leg / 2 || x == 33 + leg / 2);
    return head || body || arms || legs;
}

// Brick tile: rows of bricks with a lighter top edge and grey mortar lines.
inline uint32_t BrickTexel(int32_t x, int32_t y, uint32_t shade) {
    const int32_t row = y / 16, offset = (row % 2) * 16;
    const bool mortar = y % 16 == 15 || (x + offset) % 32 == 31;
    if (mortar) {
        return 0xFF808080u;
    }
    const uint32_t red = 150 + shade + static_cast<uint32_t>(((x + offset) / 32 + row) % 3) * 20;
    const uint32_t green = y % 16 == 0 ? 90 : 50;
    return 0xFF000000u | red << 16 | green << 8 | 30u;
}

// The whole atlas, A8R8G8B8, rows packed.
inline std::vector<uint32_t> AtlasTexels() {
    std::vector<uint32_t> texels(static_cast<std::size_t>(kAtlasSide) * kAtlasSide, 0u);
    for (int32_t y = 0; y < kAtlasSide; ++y) {
        for (int32_t x = 0; x < kAtlasSide; ++x) {
            const int32_t cellX = x / kCell, cellY = y / kCell, lx = x % kCell, ly = y % kCell;
            uint32_t& t = texels[static_cast<std::size_t>(y) * kAtlasSide + x];
            if (cellY == 0 || cellY == 1) {
                t = StickTexel(lx, ly) ? 0xFFFFFFFFu : 0u;
            } else {
                t = BrickTexel(lx, ly, static_cast<uint32_t>(cellX * 10 + (cellY - 2) * 5));
            }
        }
    }
    return texels;
}

// The device's state for the game: source-alpha blending, linear filtering.
inline platform::raster::State GameState() {
    platform::raster::State s;
    s.blendEnable = true;
    s.srcBlend = platform::raster::Blend::SrcAlpha;
    s.destBlend = platform::raster::Blend::InvSrcAlpha;
    s.minFilter = platform::raster::Filter::Linear;
    s.magFilter = platform::raster::Filter::Linear;
    return s;
}

} // namespace bench
