#include "platform/raster/row_pair_wide.h"

#if defined(__SSE2__)

#include "platform/raster/columns.h"
#include "platform/raster/lanes.h"
#include "platform/raster/pixel.h"

#include <algorithm>
#include <cstring>

namespace platform::raster {
namespace {

// A pixel's two columns read from the texel rows and blended between them
// for that pixel alone.
struct DirectColumns {
    const uint32_t* top;
    const uint32_t* bottom;
    __m128i wy;

    // The left and right columns (lanes 0-3 and 4-7) of a pixel at column x.
    __m128i At(int x) const {
        const __m128i up = lanes::WidenLow(lanes::Load2(top + x));
        const __m128i down = lanes::WidenLow(lanes::Load2(bottom + x));
        return lanes::Lerp(up, down, wy);
    }
};

// A pixel's two columns taken from a row of columns blended once.
struct BlendedColumns {
    const ColumnRow& row;

    __m128i At(int x) const { return lanes::LoadWidened(row.blended + x); }
};

// Two pixels' columns blended by their weights (w: four lanes each).
inline __m128i BlendColumns(__m128i first, __m128i second, __m128i w) {
    return lanes::Lerp(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second), w);
}

// True when every pixel of four has the alpha `alpha` (0 or 0xFF000000).
inline bool AllAlpha(__m128i pixels, int alpha) {
    const __m128i top = _mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(kOpaque)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(top, _mm_set1_epi32(alpha))) == 0xFFFF;
}

// True when the alpha lanes of all four registers of widened columns are 0.
inline bool AllClear(__m128i c0, __m128i c1, __m128i c2, __m128i c3) {
    const __m128i any = _mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3));
    const __m128i alpha = _mm_and_si128(any, _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(alpha, _mm_setzero_si128())) == 0xFFFF;
}

// Four pixels left as they are, with the top byte every written pixel gets:
// what source-alpha blending gives for a source of alpha 0.
inline void KeepUnder(uint32_t* dst) {
    lanes::Store4(dst, _mm_or_si128(lanes::Load4(dst), _mm_set1_epi32(static_cast<int>(kOpaque))));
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
    if (AllAlpha(texels, 0)) {
        KeepUnder(dst);
        return;
    }
    const __m128i under = lanes::Load4(dst);
    const __m128i blendedLow = lanes::BlendSrcAlpha(low, lanes::WidenLow(under));
    const __m128i blendedHigh = lanes::BlendSrcAlpha(high, lanes::WidenHigh(under));
    lanes::Store4(dst, _mm_or_si128(lanes::Narrow(blendedLow, blendedHigh), opaque));
}

// Shades four pixels at 16.16 column positions s (one per 32-bit lane, each
// below 2^31) over dst, their columns from `columns`.
template <bool kBlend, bool kTinted, typename Columns>
inline void Draw4(const Columns& columns, __m128i s, __m128i tint, uint32_t* dst) {
    const __m128i c0 = columns.At(_mm_extract_epi16(s, 1));
    const __m128i c1 = columns.At(_mm_extract_epi16(s, 3));
    const __m128i c2 = columns.At(_mm_extract_epi16(s, 5));
    const __m128i c3 = columns.At(_mm_extract_epi16(s, 7));
    if (kBlend && AllClear(c0, c1, c2, c3)) {
        KeepUnder(dst);
        return;
    }
    const __m128i fraction = _mm_and_si128(_mm_srli_epi32(s, 8), _mm_set1_epi32(0xFF));
    const __m128i narrow = _mm_packs_epi32(fraction, fraction);
    const __m128i doubled = _mm_unpacklo_epi16(narrow, narrow);
    __m128i low = BlendColumns(c0, c1, _mm_unpacklo_epi32(doubled, doubled));
    __m128i high = BlendColumns(c2, c3, _mm_unpackhi_epi32(doubled, doubled));
    if constexpr (kTinted) {
        low = lanes::Modulate(low, tint);
        high = lanes::Modulate(high, tint);
    }
    Put4<kBlend>(low, high, dst);
}

// Shades count pixels from dst on, the first at column position s0, stepping
// by ds. The last group, when the span ends inside it, is shaded in a copy
// with its missing pixels at the span's last position, and only the span's
// pixels are copied back.
template <bool kBlend, bool kTinted, typename Columns>
void DrawGroups(const Columns& columns, int64_t s0, int64_t ds, __m128i tint, uint32_t* dst,
                int32_t count) {
    __m128i s =
        _mm_setr_epi32(static_cast<int32_t>(s0), static_cast<int32_t>(s0 + ds),
                       static_cast<int32_t>(s0 + 2 * ds), static_cast<int32_t>(s0 + 3 * ds));
    const __m128i step = _mm_set1_epi32(static_cast<int32_t>(4 * ds));
    int32_t done = 0;
    for (; done + 4 <= count; done += 4, s = _mm_add_epi32(s, step)) {
        Draw4<kBlend, kTinted>(columns, s, tint, dst + done);
    }
    const int32_t rest = count - done;
    if (rest == 0) {
        return;
    }
    int32_t at[4];
    for (int32_t i = 0; i < 4; ++i) {
        at[i] = static_cast<int32_t>(s0 + ds * (done + std::min(i, rest - 1)));
    }
    uint32_t part[4] = {0, 0, 0, 0};
    std::memcpy(part, dst + done, sizeof(uint32_t) * static_cast<size_t>(rest));
    Draw4<kBlend, kTinted>(columns, _mm_setr_epi32(at[0], at[1], at[2], at[3]), tint, part);
    std::memcpy(dst + done, part, sizeof(uint32_t) * static_cast<size_t>(rest));
}

// Pixels at most two texels apart are drawn from rows of columns blended
// once, a piece of the span at a time: kChunk pixels read at most
// 2 * (kChunk - 1) + 2 columns, which fit a ColumnRow.
constexpr int64_t kDenseStep = int64_t{2} * 65536;
constexpr int32_t kChunk = 240;
static_assert(2 * (kChunk - 1) + 2 <= kMaxColumns);

template <bool kBlend, bool kTinted>
void DrawDense(const RowPairSpan& span, __m128i tint, uint32_t* dst, int32_t count) {
    ColumnRow row; // filled before it is read, for each piece
    for (int32_t done = 0; done < count; done += kChunk) {
        const int32_t n = std::min(kChunk, count - done);
        const int64_t first = span.s + span.ds * done, last = first + span.ds * (n - 1);
        const int64_t base = std::min(first, last) >> 16;
        const auto columns = static_cast<int32_t>((std::max(first, last) >> 16) + 2 - base);
        BlendRows(span.top + base, span.bottom + base, span.fy, columns, row);
        DrawGroups<kBlend, kTinted>(BlendedColumns{row}, first - base * 65536, span.ds, tint,
                                    dst + done, n);
    }
}

template <bool kBlend, bool kTinted>
void DrawFor(const RowPairSpan& span, __m128i tint, uint32_t* dst, int32_t count) {
    if (span.ds <= kDenseStep && span.ds >= -kDenseStep) {
        DrawDense<kBlend, kTinted>(span, tint, dst, count);
        return;
    }
    const DirectColumns columns{span.top, span.bottom,
                                _mm_set1_epi16(static_cast<int16_t>(span.fy))};
    DrawGroups<kBlend, kTinted>(columns, span.s, span.ds, tint, dst, count);
}

} // namespace

void DrawRowPairWide(const RowPairSpan& span, uint32_t* dst, int32_t count) {
    // The tint widened, with alpha 255 so that the texel's alpha is kept.
    const __m128i tint = lanes::WidenLow(_mm_set1_epi32(static_cast<int>(span.tint | kOpaque)));
    if (span.blend && span.tinted) {
        DrawFor<true, true>(span, tint, dst, count);
    } else if (span.blend) {
        DrawFor<true, false>(span, tint, dst, count);
    } else if (span.tinted) {
        DrawFor<false, true>(span, tint, dst, count);
    } else {
        DrawFor<false, false>(span, tint, dst, count);
    }
}

} // namespace platform::raster

#endif
