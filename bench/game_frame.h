// The game's frame as benchmark input: the shipped atlas and the 180 vertices
// of quads 0 to 29 as BuildIt leaves them before the first key press. Shared
// by every frame benchmark so they all draw the same picture.
#pragma once

#include "directx/render_me.h"
#include "game/level.h"
#include "game/world.h"
#include "platform/image/image.h"
#include "platform/raster/raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bench {

constexpr int32_t kAtlasSide = 256;
constexpr int32_t kTargetWidth = 640;
constexpr int32_t kTargetHeight = 480;
constexpr int32_t kQuads = static_cast<int32_t>(kDrawnTriangles / 2);

// One quad of the frame: its centre and the top-left of its atlas cell.
struct FrameQuad {
    float cx, cy, u, v;
    bool empty; // no entity: all six vertices zero
};

// The level as the game builds it.
inline std::unique_ptr<game::World> BuiltLevel() {
    auto world = std::make_unique<game::World>();
    game::BuildIt(*world);
    return world;
}

// Quads 0 to 29: the entities BuildIt made, then unused all-zero quads.
inline std::array<FrameQuad, kQuads> FrameQuads() {
    const std::unique_ptr<game::World> world = BuiltLevel();
    std::array<FrameQuad, kQuads> quads{};
    for (int32_t i = 0; i < kQuads; ++i) {
        if (i >= world->EntityCount) {
            quads[static_cast<size_t>(i)] = {0.0f, 0.0f, 0.0f, 0.0f, true};
            continue;
        }
        const game::TLVertex& topLeft = world->Vertices[6 * i];
        quads[static_cast<size_t>(i)] = {world->Entities[i].X, world->Entities[i].Y, topLeft.tu,
                                         topLeft.tv, false};
    }
    return quads;
}

// The 180 vertices RenderMe draws, in the rasterizer's layout (the same
// bytes: render_me.cpp ties the game's layout to the transformed format's, and
// vertex_buffer.cpp that one to the rasterizer's).
inline std::vector<platform::raster::Vertex> FrameVertices() {
    const std::unique_ptr<game::World> world = BuiltLevel();
    std::vector<platform::raster::Vertex> out(3 * static_cast<size_t>(kDrawnTriangles));
    std::memcpy(out.data(), world->Vertices.data(), out.size() * sizeof(platform::raster::Vertex));
    return out;
}

// The shipped atlas as the game loads it (black keyed out), A8R8G8B8, rows
// packed; empty when it cannot be read.
inline std::vector<uint32_t> AtlasTexels() {
    platform::image::TextureImage atlas;
    platform::LoadFailure failure;
    const platform::image::TextureRequest game{.filter = platform::image::ScaleFilter::Point,
                                               .colorKey = 0xFF000000};
    if (platform::image::LoadTextureImage(STICK_BMP, game, atlas, failure) != platform::D3D_OK ||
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
