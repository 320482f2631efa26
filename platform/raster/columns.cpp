#include "platform/raster/columns.h"

#include "platform/raster/lanes.h"
#include "platform/raster/pixel.h"

namespace platform::raster {
namespace {

// The one-pixel loop: count pixels from dst on, the first at column position s.
template <bool kBlend, bool kTinted>
void DrawColumnsPlain(const ColumnSpan& span, int64_t s, uint32_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, s += span.ds) {
        const uint32_t left = span.columns[s >> 16], right = span.columns[(s >> 16) + 1];
        const uint32_t fx = static_cast<uint32_t>(s >> 8) & 0xFFu;
        uint32_t texel = Pack(LerpLanes(Spread(left), Spread(right), fx));
        if constexpr (kTinted) {
            texel = Tint(texel, span.tint);
        }
        dst[i] = (kBlend ? BlendSrcAlpha(texel, dst[i], texel >> 24) : texel) | kOpaque;
    }
}

#if defined(__SSE2__)

// The texels of four pixels at 16.16 column positions s (one per 32-bit lane),
// each blended between its two columns by the top 8 bits of its fraction;
// pixels 0 and 1 come back in low, 2 and 3 in high.
inline void Sample4(const uint32_t* columns, __m128i s, __m128i& low, __m128i& high) {
    const __m128i fraction = _mm_and_si128(_mm_srli_epi32(s, 8), _mm_set1_epi32(0xFF));
    const __m128i narrow = _mm_packs_epi32(fraction, fraction);
    const __m128i doubled = _mm_unpacklo_epi16(narrow, narrow);
    const __m128i w01 = _mm_unpacklo_epi32(doubled, doubled);
    const __m128i w23 = _mm_unpackhi_epi32(doubled, doubled);
    // Each pair load brings a pixel's left and right column; interleaved, the
    // low half holds both pixels' left columns and the high half their right.
    const __m128i c01 = _mm_unpacklo_epi32(lanes::Load2(columns + _mm_extract_epi16(s, 1)),
                                           lanes::Load2(columns + _mm_extract_epi16(s, 3)));
    const __m128i c23 = _mm_unpacklo_epi32(lanes::Load2(columns + _mm_extract_epi16(s, 5)),
                                           lanes::Load2(columns + _mm_extract_epi16(s, 7)));
    low = lanes::Lerp(lanes::WidenLow(c01), lanes::WidenHigh(c01), w01);
    high = lanes::Lerp(lanes::WidenLow(c23), lanes::WidenHigh(c23), w23);
}

// True when every pixel of four has the alpha `alpha` (0 or 0xFF000000).
inline bool AllAlpha(__m128i pixels, int alpha) {
    const __m128i top = _mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(kOpaque)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(top, _mm_set1_epi32(alpha))) == 0xFFFF;
}

// Writes four texels (widened, in low and high) over dst. Blending, an opaque
// group is written as it is and a transparent one leaves the colours under it,
// which is what the blend gives them.
template <bool kBlend> inline void Put4(__m128i low, __m128i high, uint32_t* dst) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    const __m128i texels = lanes::Narrow(low, high);
    if (!kBlend || AllAlpha(texels, static_cast<int>(kOpaque))) {
        lanes::Store4(dst, _mm_or_si128(texels, opaque));
        return;
    }
    const __m128i under = lanes::Load4(dst);
    if (AllAlpha(texels, 0)) {
        lanes::Store4(dst, _mm_or_si128(under, opaque));
        return;
    }
    const __m128i blendedLow = lanes::BlendSrcAlpha(low, lanes::WidenLow(under));
    const __m128i blendedHigh = lanes::BlendSrcAlpha(high, lanes::WidenHigh(under));
    lanes::Store4(dst, _mm_or_si128(lanes::Narrow(blendedLow, blendedHigh), opaque));
}

// The four-pixel loop over the first count / 4 groups; returns the pixels done.
// Positions fit 32-bit lanes: they lie below 65536 * 512 (the column cache).
template <bool kBlend, bool kTinted>
int32_t DrawColumnsWide(const ColumnSpan& span, uint32_t* dst, int32_t count) {
    const int32_t groups = count / 4;
    if (groups == 0) {
        return 0;
    }
    const int64_t s0 = span.s, ds = span.ds;
    __m128i s =
        _mm_setr_epi32(static_cast<int32_t>(s0), static_cast<int32_t>(s0 + ds),
                       static_cast<int32_t>(s0 + 2 * ds), static_cast<int32_t>(s0 + 3 * ds));
    const __m128i step = _mm_set1_epi32(static_cast<int32_t>(4 * ds));
    const __m128i tint = lanes::WidenLow(_mm_set1_epi32(static_cast<int>(span.tint | kOpaque)));
    for (int32_t g = 0; g < groups; ++g, dst += 4) {
        __m128i low, high;
        Sample4(span.columns, s, low, high);
        if constexpr (kTinted) {
            low = lanes::Modulate(low, tint);
            high = lanes::Modulate(high, tint);
        }
        Put4<kBlend>(low, high, dst);
        s = _mm_add_epi32(s, step);
    }
    return 4 * groups;
}

#endif

// Both loops for one blend and tint setting: four at a time, then one.
template <bool kBlend, bool kTinted>
void DrawColumnsFor(const ColumnSpan& span, uint32_t* dst, int32_t count) {
    int32_t done = 0;
#if defined(__SSE2__)
    done = DrawColumnsWide<kBlend, kTinted>(span, dst, count);
#endif
    DrawColumnsPlain<kBlend, kTinted>(span, span.s + span.ds * done, dst + done, count - done);
}

} // namespace

void LerpRows(const uint32_t* top, const uint32_t* bottom, int64_t count, uint32_t fy,
              uint32_t* out) {
    int64_t k = 0;
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(fy));
    for (; k + 4 <= count; k += 4) {
        const __m128i t = lanes::Load4(top + k), b = lanes::Load4(bottom + k);
        const __m128i low = lanes::Lerp(lanes::WidenLow(t), lanes::WidenLow(b), w);
        const __m128i high = lanes::Lerp(lanes::WidenHigh(t), lanes::WidenHigh(b), w);
        lanes::Store4(out + k, lanes::Narrow(low, high));
    }
#endif
    for (; k < count; ++k) {
        out[k] = Pack(LerpLanes(Spread(top[k]), Spread(bottom[k]), fy));
    }
}

void DrawColumns(const ColumnSpan& span, uint32_t* dst, int32_t count) {
    if (span.blend && span.tinted) {
        DrawColumnsFor<true, true>(span, dst, count);
    } else if (span.blend) {
        DrawColumnsFor<true, false>(span, dst, count);
    } else if (span.tinted) {
        DrawColumnsFor<false, true>(span, dst, count);
    } else {
        DrawColumnsFor<false, false>(span, dst, count);
    }
}

} // namespace platform::raster
