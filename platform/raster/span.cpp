#include "platform/raster/span.h"

#include "platform/raster/pixel.h"

#include <algorithm>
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

// The texel rows a span reads from. On a screen-aligned span (t does not
// change along the row) they are found once for the whole span.
struct Rows {
    const uint32_t* top;
    const uint32_t* bottom;
};

Rows RowsAt(const FastSpan& span, int64_t t) {
    const uint32_t y0 = static_cast<uint32_t>(t >> 16) & span.heightMask;
    const uint32_t y1 = (y0 + 1) & span.heightMask;
    return Rows{span.texels + (y0 << span.widthShift), span.texels + (y1 << span.widthShift)};
}

// Bilinear blend of the 2x2 texels at s in rows r, with row weight fy.
// Reports through transparent whether all four texels have alpha 0.
inline uint32_t Bilinear(const FastSpan& span, const Rows& r, int64_t s, uint32_t fy,
                         bool& transparent) {
    const uint32_t x0 = static_cast<uint32_t>(s >> 16) & span.widthMask;
    const uint32_t x1 = (x0 + 1) & span.widthMask;
    const uint32_t c00 = r.top[x0], c10 = r.top[x1], c01 = r.bottom[x0], c11 = r.bottom[x1];
    transparent = ((c00 | c10 | c01 | c11) >> 24) == 0;
    if (c00 == c10 && c00 == c01 && c00 == c11) {
        return c00;
    }
    const uint32_t fx = static_cast<uint32_t>(s >> 8) & 0xFFu;
    const uint64_t top = LerpLanes(Spread(c00), Spread(c10), fx);
    const uint64_t bottom = LerpLanes(Spread(c01), Spread(c11), fx);
    return Pack(LerpLanes(top, bottom, fy));
}

// The point-filtered texel at s, t.
inline uint32_t Nearest(const FastSpan& span, int64_t s, int64_t t) {
    const uint32_t x = static_cast<uint32_t>((s + 0x8000) >> 16) & span.widthMask;
    const uint32_t y = static_cast<uint32_t>((t + 0x8000) >> 16) & span.heightMask;
    return span.texels[(y << span.widthShift) | x];
}

// Writes the (tinted) texel over dst as the state says.
template <bool kBlend> inline void Put(const FastSpan& span, uint32_t texel, uint32_t& dst) {
    if (span.tinted) {
        texel = Tint(texel, span.tint);
    }
    const uint32_t a = texel >> 24;
    if (!kBlend || a == 255u) {
        dst = texel | kOpaque;
    } else {
        dst = BlendSrcAlpha(texel, dst, a) | kOpaque;
    }
}

// Writes count pixels of one (tinted) texel colour over dst.
template <bool kBlend>
void PutRun(const FastSpan& span, uint32_t texel, uint32_t* dst, int32_t count) {
    if (span.tinted) {
        texel = Tint(texel, span.tint);
    }
    const uint32_t a = texel >> 24;
    if (!kBlend || a == 255u) {
        FillPixels(dst, count, texel | kOpaque);
    } else if (a != 0) {
        for (int32_t i = 0; i < count; ++i) {
            dst[i] = BlendSrcAlpha(texel, dst[i], a) | kOpaque;
        }
    }
}

// How many of the next `remaining` pixels, starting at texel position s and
// stepping by ds, satisfy inside(s): counted by adding, not dividing.
template <typename Inside>
int32_t CountWhile(int64_t s, int64_t ds, int32_t remaining, Inside inside) {
    int32_t n = 1; // the first pixel is known to be inside
    for (s += ds; n < remaining && inside(s); s += ds) {
        ++n;
    }
    return n;
}

// How many pixels from this one on (at most remaining) read only texel
// colour c, given that columns x0 and x0 + 1 of both rows hold c. Scans the
// rows for where c ends, without wrapping, then counts the pixels whose
// footprint stays inside.
int32_t UniformRun(const FastSpan& span, const Rows& r, uint32_t x0, uint32_t c, int64_t s,
                   int64_t ds, int32_t remaining) {
    const int64_t width = int64_t{span.widthMask} + 1;
    const int64_t base = (s >> 16) - x0; // whole periods in s
    const int64_t last = s + ds * (remaining - 1);
    auto same = [&](int64_t k) { return r.top[k] == c && r.bottom[k] == c; };
    if (ds > 0) {
        const int64_t need = std::min((last >> 16) - base + 1, width - 1);
        int64_t k = x0 + 1;
        while (k < need && same(k + 1)) {
            ++k;
        }
        const int64_t limit = (base + k) << 16; // pixels with s below this are inside
        return CountWhile(s, ds, remaining, [limit](int64_t v) { return v < limit; });
    }
    if (ds < 0) {
        const int64_t need = std::max<int64_t>((last >> 16) - base, 0);
        int64_t k = x0;
        while (k > need && same(k - 1)) {
            --k;
        }
        const int64_t limit = (base + k) << 16; // pixels with s at or above this are inside
        return CountWhile(s, ds, remaining, [limit](int64_t v) { return v >= limit; });
    }
    return remaining;
}

// The linear span loop for a screen-aligned span: rows and row weight are
// found once, and runs of one texel colour are written (or skipped) whole.
template <bool kBlend>
void RunAlignedLinear(const FastSpan& span, const Triangle& tri, uint32_t* row, int32_t py,
                      int32_t firstX, int32_t lastX) {
    int64_t s = tri.s.At(firstX, py);
    const int64_t t = tri.t.At(firstX, py), ds = tri.s.dx;
    const Rows rows = RowsAt(span, t);
    const uint32_t fy = static_cast<uint32_t>(t >> 8) & 0xFFu;
    int32_t px = firstX;
    while (px <= lastX) {
        const uint32_t x0 = static_cast<uint32_t>(s >> 16) & span.widthMask;
        const uint32_t c = rows.top[x0];
        if (x0 < span.widthMask && rows.top[x0 + 1] == c && rows.bottom[x0] == c &&
            rows.bottom[x0 + 1] == c) {
            const int32_t count = UniformRun(span, rows, x0, c, s, ds, lastX - px + 1);
            if (!kBlend || (c >> 24) != 0) {
                PutRun<kBlend>(span, c, row + px, count);
            }
            px += count;
            s += ds * count;
            continue;
        }
        bool transparent;
        const uint32_t texel = Bilinear(span, rows, s, fy, transparent);
        if (!kBlend || !transparent) {
            Put<kBlend>(span, texel, row[px]);
        }
        ++px;
        s += ds;
    }
}

// The span loop for one filter and blend setting. kAligned: t is the same
// all along the span, so rows and row weight are found once.
template <bool kLinear, bool kBlend, bool kAligned>
void Run(const FastSpan& shared, const Triangle& tri, uint32_t* row, int32_t py, int32_t firstX,
         int32_t lastX) {
    const FastSpan span = shared; // a local copy: writes to row cannot change it
    if constexpr (kLinear && kAligned) {
        RunAlignedLinear<kBlend>(span, tri, row, py, firstX, lastX);
        return;
    }
    int64_t s = tri.s.At(firstX, py), t = tri.t.At(firstX, py);
    const int64_t ds = tri.s.dx, dt = tri.t.dx;
    for (int32_t px = firstX; px <= lastX; ++px, s += ds, t += dt) {
        uint32_t texel;
        if constexpr (kLinear) {
            bool transparent;
            texel = Bilinear(span, RowsAt(span, t), s, static_cast<uint32_t>(t >> 8) & 0xFFu,
                             transparent);
            if (kBlend && transparent) {
                continue; // all four texels transparent: the target stays as it is
            }
        } else {
            texel = Nearest(span, s, t);
            if (kBlend && (texel >> 24) == 0) {
                continue;
            }
        }
        Put<kBlend>(span, texel, row[px]);
    }
}

// Picks the loop for the span's filter and blending.
template <bool kAligned>
void RunFor(const FastSpan& span, const Triangle& tri, uint32_t* row, int32_t py, int32_t firstX,
            int32_t lastX) {
    if (span.linear && span.blend) {
        Run<true, true, kAligned>(span, tri, row, py, firstX, lastX);
    } else if (span.linear) {
        Run<true, false, kAligned>(span, tri, row, py, firstX, lastX);
    } else if (span.blend) {
        Run<false, true, kAligned>(span, tri, row, py, firstX, lastX);
    } else {
        Run<false, false, kAligned>(span, tri, row, py, firstX, lastX);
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
    if (tri.t.dx == 0) {
        RunFor<true>(span, tri, row, py, firstX, lastX);
    } else {
        RunFor<false>(span, tri, row, py, firstX, lastX);
    }
}

} // namespace platform::raster
