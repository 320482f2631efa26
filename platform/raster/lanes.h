// The colour arithmetic of pixel.h on SSE2 registers: two pixels per register,
// each channel widened to a 16-bit lane (lanes 0-3 the first pixel's blue,
// green, red, alpha; lanes 4-7 the second's). Every intermediate value of the
// rules fits in an unsigned 16-bit lane (at most 255 * 256 + 128 for a lerp,
// 255 * 255 + 128 for a division by 255), so the results are the same numbers
// the one-channel rules give. Only built where the compiler targets SSE2
// (always on x86-64); elsewhere the scalar code is used.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

namespace platform::raster::lanes {

// The low two pixels of packed, widened to 16-bit lanes.
inline __m128i WidenLow(__m128i packed) {
    return _mm_unpacklo_epi8(packed, _mm_setzero_si128());
}

// The high two pixels of packed, widened to 16-bit lanes.
inline __m128i WidenHigh(__m128i packed) {
    return _mm_unpackhi_epi8(packed, _mm_setzero_si128());
}

// Four pixels packed back from two registers of widened lanes (each 0..255).
inline __m128i Narrow(__m128i low, __m128i high) {
    return _mm_packus_epi16(low, high);
}

// (c0 * (256 - w) + c1 * w + 128) >> 8 in every lane; w holds 0..255.
inline __m128i Lerp(__m128i c0, __m128i c1, __m128i w) {
    const __m128i w0 = _mm_sub_epi16(_mm_set1_epi16(256), w);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(c0, w0), _mm_mullo_epi16(c1, w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// x / 255 rounded to nearest in every lane; each lane at most 65025.
inline __m128i Div255(__m128i x) {
    const __m128i y = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
}

// Each pixel's alpha lane copied into its four lanes.
inline __m128i SpreadAlpha(__m128i c) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
}

// src * a + dst * (255 - a), divided by 255, with a the source's alpha: the
// source-alpha blend of two pixels.
inline __m128i BlendSrcAlpha(__m128i src, __m128i dst) {
    const __m128i a = SpreadAlpha(src);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, inverse)));
}

// c * tint / 255 in every lane: the texel colour times the diffuse colour.
// The tint's alpha lanes must hold 255, which keeps the texel's alpha.
inline __m128i Modulate(__m128i c, __m128i tint) {
    return Div255(_mm_mullo_epi16(c, tint));
}

// Unaligned loads and stores of four pixels, and of two.
inline __m128i Load4(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store4(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline __m128i Load2(const uint32_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Unaligned load and store of two widened pixels, each one uint64_t at p.
inline __m128i LoadWidened(const uint64_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void StoreWidened(uint64_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

} // namespace platform::raster::lanes

#endif
