#include "platform/raster/span.h"

#include "platform/raster/pixel.h"
#include "platform/raster/row_pair.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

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
    const uint64_t left = LerpLanes(Spread(c00), Spread(c01), fy);
    const uint64_t right = LerpLanes(Spread(c10), Spread(c11), fy);
    return Pack(LerpLanes(left, right, fx));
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

// How many of the count pixels from position s on (stepping by ds) stay on
// the side of `edge` the first one is on (below it, or at or above it).
int32_t LeadingOnSide(int64_t s, int64_t ds, int32_t count, int64_t edge) {
    int64_t n = count;
    if (s < edge && ds > 0) {
        n = (edge - s + ds - 1) / ds;
    } else if (s >= edge && ds < 0) {
        n = (s - edge) / -ds + 1;
    }
    return static_cast<int32_t>(std::min<int64_t>(n, count));
}

// How many of the count pixels from position s on (stepping by ds) read the
// straddling column, edge <= s < edge + 65536; counted one by one, as there
// are few of them unless the texture is strongly magnified.
int32_t StraddlingRun(int64_t s, int64_t ds, int32_t count, int64_t edge) {
    int32_t n = 0;
    while (n < count && s >= edge && s < edge + 65536) {
        ++n;
        s += ds;
    }
    return n;
}

// An aligned span whose columns run past the texture's right edge, at most
// one texture width of them: drawn in up to three pieces, the pixels left of
// the edge, the pixels whose two columns are the last and the first (read
// from a two-column copy), and the pixels right of it, each from the rows in
// place. pair holds the first piece's rows and the span's first position.
void DrawWrapped(const FastSpan& span, const Rows& rows, RowPairSpan pair, uint32_t x0,
                 uint32_t* dst, int32_t count) {
    const int64_t edge = (int64_t{span.widthMask} - x0) * 65536; // the straddling column
    const uint32_t top[2] = {rows.top[span.widthMask], rows.top[0]};
    const uint32_t bottom[2] = {rows.bottom[span.widthMask], rows.bottom[0]};
    const int64_t s = pair.s;
    for (int32_t done = 0; done < count;) {
        const int64_t at = s + pair.ds * done;
        const int32_t left = count - done;
        RowPairSpan piece = pair;
        int32_t n;
        if (at < edge) {
            n = LeadingOnSide(at, pair.ds, left, edge);
            piece.s = at;
        } else if (at >= edge + 65536) {
            n = LeadingOnSide(at, pair.ds, left, edge + 65536);
            piece = RowPairSpan{rows.top, rows.bottom, pair.fy,     at - edge - 65536,
                                pair.ds,  pair.tint,   pair.tinted, pair.blend};
        } else {
            n = StraddlingRun(at, pair.ds, left, edge);
            piece = RowPairSpan{top,     bottom,    pair.fy,     at - edge,
                                pair.ds, pair.tint, pair.tinted, pair.blend};
        }
        DrawRowPair(piece, dst + done, n);
        done += n;
    }
}

// The linear loop for a screen-aligned span (t constant along it): rows and
// row weight are found once, then the pixels are drawn from the two rows
// (row_pair.h). A span reading more columns than the texture is wide (strong
// minification of a narrow texture) takes the plain loop.
template <bool kBlend>
bool RunAlignedLinear(const FastSpan& span, const Triangle& tri, uint32_t* row, int32_t py,
                      int32_t firstX, int32_t lastX) {
    const int64_t sFirst = tri.s.At(firstX, py), ds = tri.s.dx;
    const int64_t sLast = sFirst + ds * (lastX - firstX);
    const int64_t kFirst = std::min(sFirst, sLast) >> 16;
    const int64_t kCount = (std::max(sFirst, sLast) >> 16) + 2 - kFirst;
    const int64_t width = int64_t{span.widthMask} + 1;
    if (kCount > width) {
        return false;
    }
    const int64_t t = tri.t.At(firstX, py);
    const Rows rows = RowsAt(span, t);
    const uint32_t x0 = static_cast<uint32_t>(kFirst) & span.widthMask;
    const RowPairSpan pair{rows.top + x0,
                           rows.bottom + x0,
                           static_cast<uint32_t>(t >> 8) & 0xFFu,
                           sFirst - kFirst * 65536,
                           ds,
                           span.tint,
                           span.tinted,
                           kBlend};
    if (x0 + kCount > width) {
        DrawWrapped(span, rows, pair, x0, row + firstX, lastX - firstX + 1);
    } else {
        DrawRowPair(pair, row + firstX, lastX - firstX + 1);
    }
    return true;
}

// The span loop for one filter and blend setting. kAligned: t is the same
// all along the span, so rows and row weight are found once.
template <bool kLinear, bool kBlend, bool kAligned>
void Run(const FastSpan& shared, const Triangle& tri, uint32_t* row, int32_t py, int32_t firstX,
         int32_t lastX) {
    const FastSpan span = shared; // a local copy: writes to row cannot change it
    if constexpr (kLinear && kAligned) {
        if (RunAlignedLinear<kBlend>(span, tri, row, py, firstX, lastX)) {
            return;
        }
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
                row[px] |= kOpaque; // all four texels transparent: the colour stays as it is
                continue;
            }
        } else {
            texel = Nearest(span, s, t);
            if (kBlend && (texel >> 24) == 0) {
                row[px] |= kOpaque;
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
