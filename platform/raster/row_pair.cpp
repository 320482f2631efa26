#include "platform/raster/row_pair.h"

#include "platform/raster/lanes.h"
#include "platform/raster/pixel.h"

namespace platform::raster {
namespace {

// The one-pixel loop: count pixels from dst on, the first at column position s.
template <bool kBlend, bool kTinted>
void DrawPlain(const RowPairSpan& span, int64_t s, uint32_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, s += span.ds) {
        const int64_t x = s >> 16;
        const uint32_t fx = static_cast<uint32_t>(s >> 8) & 0xFFu;
        const uint64_t left = LerpLanes(Spread(span.top[x]), Spread(span.bottom[x]), span.fy);
        const uint64_t right =
            LerpLanes(Spread(span.top[x + 1]), Spread(span.bottom[x + 1]), span.fy);
        uint32_t texel = Pack(LerpLanes(left, right, fx));
        if constexpr (kTinted) {
            texel = Tint(texel, span.tint);
        }
        dst[i] = (kBlend ? BlendSrcAlpha(texel, dst[i], texel >> 24) : texel) | kOpaque;
    }
}

#if defined(__SSE2__)

// One pixel's left and right columns (lanes 0-3 and 4-7) at column x, each
// blended between the two rows with weight wy.
inline __m128i ColumnsAt(const RowPairSpan& span, int x, __m128i wy) {
    const __m128i top = lanes::WidenLow(lanes::Load2(span.top + x));
    const __m128i bottom = lanes::WidenLow(lanes::Load2(span.bottom + x));
    return lanes::Lerp(top, bottom, wy);
}

// Two pixels' columns blended by their weights (w: four lanes each).
inline __m128i BlendColumns(__m128i first, __m128i second, __m128i w) {
    return lanes::Lerp(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second), w);
}

// The texels of four pixels at 16.16 column positions s (one per 32-bit lane):
// pixels 0 and 1 come back in low, 2 and 3 in high, widened.
inline void Sample4(const RowPairSpan& span, __m128i s, __m128i wy, __m128i& low, __m128i& high) {
    const __m128i fraction = _mm_and_si128(_mm_srli_epi32(s, 8), _mm_set1_epi32(0xFF));
    const __m128i narrow = _mm_packs_epi32(fraction, fraction);
    const __m128i doubled = _mm_unpacklo_epi16(narrow, narrow);
    const __m128i c0 = ColumnsAt(span, _mm_extract_epi16(s, 1), wy);
    const __m128i c1 = ColumnsAt(span, _mm_extract_epi16(s, 3), wy);
    const __m128i c2 = ColumnsAt(span, _mm_extract_epi16(s, 5), wy);
    const __m128i c3 = ColumnsAt(span, _mm_extract_epi16(s, 7), wy);
    low = BlendColumns(c0, c1, _mm_unpacklo_epi32(doubled, doubled));
    high = BlendColumns(c2, c3, _mm_unpackhi_epi32(doubled, doubled));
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
template <bool kBlend, bool kTinted>
int32_t DrawWide(const RowPairSpan& span, uint32_t* dst, int32_t count) {
    const int32_t groups = count / 4;
    if (groups == 0) {
        return 0;
    }
    const int64_t s0 = span.s, ds = span.ds;
    __m128i s =
        _mm_setr_epi32(static_cast<int32_t>(s0), static_cast<int32_t>(s0 + ds),
                       static_cast<int32_t>(s0 + 2 * ds), static_cast<int32_t>(s0 + 3 * ds));
    const __m128i step = _mm_set1_epi32(static_cast<int32_t>(4 * ds));
    const __m128i wy = _mm_set1_epi16(static_cast<int16_t>(span.fy));
    const __m128i tint = lanes::WidenLow(_mm_set1_epi32(static_cast<int>(span.tint | kOpaque)));
    for (int32_t g = 0; g < groups; ++g, dst += 4) {
        __m128i low, high;
        Sample4(span, s, wy, low, high);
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
void DrawFor(const RowPairSpan& span, uint32_t* dst, int32_t count) {
    int32_t done = 0;
#if defined(__SSE2__)
    done = DrawWide<kBlend, kTinted>(span, dst, count);
#endif
    DrawPlain<kBlend, kTinted>(span, span.s + span.ds * done, dst + done, count - done);
}

} // namespace

void DrawRowPair(const RowPairSpan& span, uint32_t* dst, int32_t count) {
    if (span.blend && span.tinted) {
        DrawFor<true, true>(span, dst, count);
    } else if (span.blend) {
        DrawFor<true, false>(span, dst, count);
    } else if (span.tinted) {
        DrawFor<false, true>(span, dst, count);
    } else {
        DrawFor<false, false>(span, dst, count);
    }
}

} // namespace platform::raster
