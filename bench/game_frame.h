// The game's frame as benchmark input: the shipped 256x256 atlas and the 180
// vertices of quads 0 to 29 as the level leaves them before the first key press. Shared by every
// frame benchmark so they all draw the same picture.
#pragma once

#include "platform/image/image.h"
#include "platform/raster/raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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

// Quads 0 to 29: the player, nine blocks on a diagonal, nine blocks on a
// steeper diagonal, and eleven unused all-zero quads.
inline std::array<FrameQuad, kQuads> FrameQuads() {
    std::array<FrameQuad, kQuads> quads{};
    quads[0] = {0.0f, 100.0f, 0.0f, 0.0f, false};
    for (int i = 1; i <= 9; ++i) {
        quads[i] = {50.0f * i, 50.0f * i, 0.0f, 0.5f, false};
    }
    for (int i = 10; i <= 18; ++i) {
        const float k = static_cast<float>(i - 9);
        quads[i] = {20.0f * k, 50.0f * k, 0.0f, 0.75f, false};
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

// The shipped atlas as the game loads it (black keyed out), A8R8G8B8, rows
// packed; empty when it cannot be read.
inline std::vector<uint32_t> AtlasTexels() {
    platform::image::TextureImage atlas;
    std::string message;
    const platform::image::TextureRequest game{.filter = platform::image::ScaleFilter::Point,
                                               .colorKey = 0xFF000000};
    if (platform::image::LoadTextureImage(STICK_BMP, game, atlas, message) != platform::D3D_OK ||
        atlas.picture.width != kAtlasSide || atlas.picture.height != kAtlasSide) {
        return {};
    }
    return atlas.picture.pixels;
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
