#include "platform/raster/shade.h"

#include "platform/raster/pixel.h"
#include "platform/raster/sampler.h"

#include <algorithm>

namespace platform::raster {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The interpolated diffuse colour at (px, py), each channel rounded and limited to 0..255.
uint32_t DiffuseAt(const Triangle& tri, int32_t px, int32_t py) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int64_t v = (tri.diffuse[c].At(px, py) + 0x8000) >> 16;
        out |= static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << (8 * c);
    }
    return out;
}

// The texel colour at (px, py); an absent texture reads as opaque white.
uint32_t TexelAt(const Triangle& tri, const Texture* texture, const State& state, int32_t px,
                 int32_t py) {
    if (texture == nullptr) {
        return kWhite;
    }
    const int64_t s = tri.s.At(px, py), t = tri.t.At(px, py);
    return tri.filter == Filter::Linear ? SampleLinear(*texture, state, s, t)
                                        : SamplePoint(*texture, state, s, t);
}

uint32_t ArgValue(TextureArg arg, uint32_t texel, uint32_t diffuse) {
    return arg == TextureArg::Texture ? texel : diffuse;
}

// One stage-0 operation on the channel at shift; Disable passes diffuse through.
uint32_t ApplyOp(TextureOp op, TextureArg arg1, TextureArg arg2, uint32_t texel, uint32_t diffuse,
                 int shift) {
    const uint32_t a = Channel(ArgValue(arg1, texel, diffuse), shift);
    const uint32_t b = Channel(ArgValue(arg2, texel, diffuse), shift);
    switch (op) {
    case TextureOp::Disable:
        return Channel(diffuse, shift);
    case TextureOp::SelectArg1:
        return a;
    case TextureOp::SelectArg2:
        return b;
    case TextureOp::Modulate:
        return Modulate(a, b);
    }
    return 0; // unreachable: states are checked before drawing
}

// A blend factor (0..255) for the channel at shift; the target's alpha reads as 255.
uint32_t Factor(Blend blend, uint32_t src, uint32_t dst, int shift) {
    const uint32_t srcAlpha = Channel(src, 24);
    switch (blend) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 255;
    case Blend::SrcColor:
        return Channel(src, shift);
    case Blend::InvSrcColor:
        return 255 - Channel(src, shift);
    case Blend::SrcAlpha:
        return srcAlpha;
    case Blend::InvSrcAlpha:
        return 255 - srcAlpha;
    case Blend::DestAlpha:
        return 255;
    case Blend::InvDestAlpha:
        return 0;
    case Blend::DestColor:
        return Channel(dst, shift);
    case Blend::InvDestColor:
        return 255 - Channel(dst, shift);
    }
    return 0; // unreachable: states are checked before drawing
}

// src over dst by the blend state; the result's top byte is 0xFF.
uint32_t BlendOver(const State& state, uint32_t src, uint32_t dst) {
    if (!state.blendEnable) {
        return src | kOpaque;
    }
    uint32_t out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t fs = Factor(state.srcBlend, src, dst, shift);
        const uint32_t fd = Factor(state.destBlend, src, dst, shift);
        const uint32_t v = Div255(Channel(src, shift) * fs + Channel(dst, shift) * fd);
        out |= std::min(v, 255u) << shift;
    }
    return out;
}

} // namespace

uint32_t ShadePixel(const Triangle& tri, const Texture* texture, const State& state, int32_t px,
                    int32_t py, uint32_t dst) {
    const uint32_t texel = TexelAt(tri, texture, state, px, py);
    const uint32_t diffuse = DiffuseAt(tri, px, py);
    uint32_t src = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        src |= ApplyOp(state.colorOp, state.colorArg1, state.colorArg2, texel, diffuse, shift)
               << shift;
    }
    src |= ApplyOp(state.alphaOp, state.alphaArg1, state.alphaArg2, texel, diffuse, 24) << 24;
    return BlendOver(state, src, dst);
}

} // namespace platform::raster
