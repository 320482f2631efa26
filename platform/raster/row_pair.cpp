/*
 * Draws one aligned span by choosing, once per call, either the SSE2 code or a scalar loop
 * specialised for the span's blend and tint flags, so neither flag is tested per pixel.
 */
#include "platform/raster/row_pair.h"

#include "platform/raster/pixel.h"
#include "platform/raster/row_pair_wide.h"

namespace platform::raster {
namespace {

// The one-pixel loop: count pixels from dst on, the first at column position s.
// The whole loop where the compiler does not target SSE2.
template <bool kBlend, bool kTinted>
void DrawPlain(const RowPairSpan& span, int64_t s, uint32_t* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i, s += span.ds) {
        // Position 0x18040 gives x = 1 and fx = 0x80: the low 8 bits of the fraction are dropped,
        // not rounded.
        const int64_t x = s >> 16;
        const uint32_t fx = static_cast<uint32_t>(s >> 8) & 0xFFu;
        const uint64_t left = LerpLanes(Spread(span.top[x]), Spread(span.bottom[x]), span.fy);
        const uint64_t right =
            LerpLanes(Spread(span.top[x + 1]), Spread(span.bottom[x + 1]), span.fy);
        uint32_t texel = Pack(LerpLanes(left, right, fx));
        if constexpr (kTinted) {
            texel = Tint(texel, span.tint);
        }
        // Tint leaves alpha alone, so the blend weight is the filtered texel's own alpha; the OR
        // then overrides whatever alpha the blend computed.
        dst[i] = (kBlend ? BlendSrcAlpha(texel, dst[i], texel >> 24) : texel) | kOpaque;
    }
}

} // namespace

void DrawRowPair(const RowPairSpan& span, uint32_t* dst, int32_t count) {
#if defined(__SSE2__)
    DrawRowPairWide(span, dst, count);
#else
    if (span.blend && span.tinted) {
        DrawPlain<true, true>(span, span.s, dst, count);
    } else if (span.blend) {
        DrawPlain<true, false>(span, span.s, dst, count);
    } else if (span.tinted) {
        DrawPlain<false, true>(span, span.s, dst, count);
    } else {
        DrawPlain<false, false>(span, span.s, dst, count);
    }
#endif
}

} // namespace platform::raster
