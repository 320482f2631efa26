// Test helpers: a target framed by a border of sentinel pixels (any write
// outside the target shows there), and builders for the game's quads.
#pragma once

#include "platform/raster/raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace platform::raster::testing {

constexpr uint32_t kSentinel = 0x5A5A5A5Au;

class Canvas {
  public:
    Canvas(int32_t width, int32_t height, uint32_t fill = 0xFF000000u)
        : width_(width), height_(height), pitch_(width + 2 * kMargin),
          store_(static_cast<std::size_t>(pitch_) * (height + 2 * kMargin), kSentinel) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                At(x, y) = fill;
            }
        }
    }
    Surface surface() { return Surface{&At(0, 0), width_, height_, pitch_}; }
    uint32_t& At(int32_t x, int32_t y) {
        return store_[static_cast<std::size_t>(y + kMargin) * pitch_ + x + kMargin];
    }
    // True when no pixel outside the target has changed.
    bool BorderIntact() const {
        for (int32_t y = -kMargin; y < height_ + kMargin; ++y) {
            for (int32_t x = -kMargin; x < width_ + kMargin; ++x) {
                const bool inside = x >= 0 && x < width_ && y >= 0 && y < height_;
                const std::size_t i = static_cast<std::size_t>(y + kMargin) * pitch_ + x + kMargin;
                if (!inside && store_[i] != kSentinel) {
                    return false;
                }
            }
        }
        return true;
    }
    // Number of target pixels holding value.
    int Count(uint32_t value) {
        int n = 0;
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = 0; x < width_; ++x) {
                n += At(x, y) == value;
            }
        }
        return n;
    }
    const std::vector<uint32_t>& store() const { return store_; }

  private:
    static constexpr int32_t kMargin = 8;
    int32_t width_, height_, pitch_;
    std::vector<uint32_t> store_;
};

// A vertex as the game writes it.
inline Vertex MakeVertex(float x, float y, float u, float v, uint32_t diffuse = 0x00FFFFFFu) {
    return Vertex{x, y, 0.0f, 1.0f, diffuse, 0u, u, v};
}

// The game's quad: TL, TR, BL, TR, BR, BL (clockwise on screen).
inline std::array<Vertex, 6> MakeQuad(float x0, float y0, float x1, float y1, float u0, float v0,
                                      float u1, float v1, uint32_t diffuse = 0x00FFFFFFu) {
    const Vertex tl = MakeVertex(x0, y0, u0, v0, diffuse), tr = MakeVertex(x1, y0, u1, v0, diffuse);
    const Vertex bl = MakeVertex(x0, y1, u0, v1, diffuse), br = MakeVertex(x1, y1, u1, v1, diffuse);
    return {tl, tr, bl, tr, br, bl};
}

// Untextured drawing in the diffuse colour, alpha from the diffuse colour too.
inline State DiffuseState() {
    State s;
    s.colorOp = TextureOp::SelectArg1;
    s.colorArg1 = TextureArg::Diffuse;
    s.alphaArg1 = TextureArg::Diffuse;
    return s;
}

// The game's state: source-alpha blending, linear filtering, defaults otherwise.
inline State GameState() {
    State s;
    s.blendEnable = true;
    s.srcBlend = Blend::SrcAlpha;
    s.destBlend = Blend::InvSrcAlpha;
    s.minFilter = Filter::Linear;
    s.magFilter = Filter::Linear;
    return s;
}

// A texture with transparent black, opaque and half-transparent texels, in runs.
inline std::vector<uint32_t> MixedTexture(int32_t width, int32_t height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
    uint32_t current = 0;
    for (uint32_t& t : texels) {
        if (random() % 4 == 0) {
            const uint32_t kind = random() % 3;
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
            current = kind == 0 ? 0 : (alpha << 24 | (random() & 0xFFFFFFu));
        }
        t = current;
    }
    return texels;
}

// A background of random colours with the top byte `top` (0xFF, as every
// write leaves it, unless told otherwise).
inline Canvas Background(int32_t width, int32_t height, uint32_t seed, uint32_t top = 0xFFu) {
    Canvas canvas(width, height);
    std::mt19937 random(seed);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            canvas.At(x, y) = top << 24 | (random() & 0xFFFFFFu);
        }
    }
    return canvas;
}

} // namespace platform::raster::testing
