#include "platform/raster/span.h"

#include "platform/raster/pixel.h"

#include <bit>

namespace platform::raster {
namespace {

// True when op with its two args reads the texture alone.
bool SelectsTexture(TextureOp op, TextureArg arg1, TextureArg arg2) {
    return (op == TextureOp::SelectArg1 && arg1 == TextureArg::Texture) ||
           (op == TextureOp::SelectArg2 && arg2 == TextureArg::Texture);
}

// True when op multiplies the texture by the diffuse colour.
bool ModulatesDiffuse(TextureOp op, TextureArg arg1, TextureArg arg2) {
    const bool texture1 = arg1 == TextureArg::Texture, texture2 = arg2 == TextureArg::Texture;
    return op == TextureOp::Modulate && texture1 != texture2;
}

// The texel colour times the tint, channel by channel; alpha is kept.
uint32_t Tint(uint32_t texel, uint32_t tint) {
    uint32_t out = texel & kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= Modulate(Channel(texel, shift), Channel(tint, shift)) << shift;
    }
    return out;
}

// The four texels around a position, for linear filtering.
struct Quad {
    uint32_t c00, c10, c01, c11;
};

Quad FetchQuad(const FastSpan& span, int64_t s, int64_t t) {
    const uint32_t x0 = static_cast<uint32_t>(s >> 16) & span.widthMask;
    const uint32_t x1 = (x0 + 1) & span.widthMask;
    const uint32_t y0 = static_cast<uint32_t>(t >> 16) & span.heightMask;
    const uint32_t y1 = (y0 + 1) & span.heightMask;
    const uint32_t* top = span.texels + (y0 << span.widthShift);
    const uint32_t* bottom = span.texels + (y1 << span.widthShift);
    return Quad{top[x0], top[x1], bottom[x0], bottom[x1]};
}

// Bilinear blend of the four texels with the weights held in s and t.
uint32_t Bilinear(const Quad& q, int64_t s, int64_t t) {
    if (q.c00 == q.c10 && q.c00 == q.c01 && q.c00 == q.c11) {
        return q.c00;
    }
    const uint32_t fx = static_cast<uint32_t>(s >> 8) & 0xFFu;
    const uint32_t fy = static_cast<uint32_t>(t >> 8) & 0xFFu;
    const uint64_t top = LerpLanes(Spread(q.c00), Spread(q.c10), fx);
    const uint64_t bottom = LerpLanes(Spread(q.c01), Spread(q.c11), fx);
    return Pack(LerpLanes(top, bottom, fy));
}

// The point-filtered texel at a position.
uint32_t Nearest(const FastSpan& span, int64_t s, int64_t t) {
    const uint32_t x = static_cast<uint32_t>((s + 0x8000) >> 16) & span.widthMask;
    const uint32_t y = static_cast<uint32_t>((t + 0x8000) >> 16) & span.heightMask;
    return span.texels[(y << span.widthShift) | x];
}

// Writes the tinted colour src over dst as the state says.
void Put(const FastSpan& span, uint32_t src, uint32_t& dst) {
    if (span.tinted) {
        src = Tint(src, span.tint);
    }
    const uint32_t a = src >> 24;
    if (!span.blend || a == 255u) {
        dst = src | kOpaque;
    } else {
        dst = BlendSrcAlpha(src, dst, a) | kOpaque;
    }
}

// The span loop for one filter.
template <bool kLinear>
void Run(const FastSpan& span, const Triangle& tri, uint32_t* row, int32_t py, int32_t firstX,
         int32_t lastX) {
    int64_t s = tri.s.At(firstX, py), t = tri.t.At(firstX, py);
    const int64_t ds = tri.s.dx, dt = tri.t.dx;
    for (int32_t px = firstX; px <= lastX; ++px, s += ds, t += dt) {
        uint32_t texel;
        if constexpr (kLinear) {
            const Quad q = FetchQuad(span, s, t);
            if (span.blend && ((q.c00 | q.c10 | q.c01 | q.c11) >> 24) == 0) {
                continue; // all four transparent: the target stays as it is
            }
            texel = Bilinear(q, s, t);
        } else {
            texel = Nearest(span, s, t);
            if (span.blend && (texel >> 24) == 0) {
                continue;
            }
        }
        Put(span, texel, row[px]);
    }
}

} // namespace

bool PrepareFastSpan(const Triangle& tri, const Texture* texture, const State& state,
                     FastSpan& span) {
    const bool colorFits = SelectsTexture(state.colorOp, state.colorArg1, state.colorArg2) ||
                           ModulatesDiffuse(state.colorOp, state.colorArg1, state.colorArg2);
    const bool alphaFits = SelectsTexture(state.alphaOp, state.alphaArg1, state.alphaArg2);
    const bool blendFits = !state.blendEnable || (state.srcBlend == Blend::SrcAlpha &&
                                                  state.destBlend == Blend::InvSrcAlpha);
    const bool wrapped = state.addressU == Address::Wrap && state.addressV == Address::Wrap;
    if (texture == nullptr || !tri.constantDiffuse || !colorFits || !alphaFits || !blendFits ||
        !wrapped) {
        return false;
    }
    const bool modulates = state.colorOp == TextureOp::Modulate;
    span.texels = texture->texels;
    span.widthMask = static_cast<uint32_t>(texture->width - 1);
    span.heightMask = static_cast<uint32_t>(texture->height - 1);
    span.widthShift = std::countr_zero(static_cast<uint32_t>(texture->width));
    span.tint = modulates ? tri.diffuseColor : 0xFFFFFFFFu;
    span.tinted = (span.tint & 0x00FFFFFFu) != 0x00FFFFFFu;
    span.linear = tri.filter == Filter::Linear;
    span.blend = state.blendEnable;
    return true;
}

void DrawFastSpan(const FastSpan& span, const Triangle& tri, uint32_t* row, int32_t py,
                  int32_t firstX, int32_t lastX) {
    if (span.linear) {
        Run<true>(span, tri, row, py, firstX, lastX);
    } else {
        Run<false>(span, tri, row, py, firstX, lastX);
    }
}

} // namespace platform::raster
