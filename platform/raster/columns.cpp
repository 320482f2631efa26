/*
 * Blends two texel rows into 16-bit channel lanes with SSE2, two columns a step, then an odd last
 * column alone.
 */
#include "platform/raster/columns.h"

#if defined(__SSE2__)

#include "platform/raster/lanes.h"

namespace platform::raster {

void BlendRows(const uint32_t* top, const uint32_t* bottom, uint32_t fy, int32_t count,
               ColumnRow& row) {
    const __m128i wy = _mm_set1_epi16(static_cast<int16_t>(fy));
    int32_t k = 0;
    // With count 5 this takes k = 0 and 2 and stops at 4, leaving column 4 for the step below.
    for (; k + 2 <= count; k += 2) {
        const __m128i up = lanes::WidenLow(lanes::Load2(top + k));
        const __m128i down = lanes::WidenLow(lanes::Load2(bottom + k));
        lanes::StoreWidened(row.blended + k, lanes::Lerp(up, down, wy));
    }
    if (k < count) { // the last column alone: the rows may end there
        const __m128i up = lanes::WidenLow(_mm_cvtsi32_si128(static_cast<int>(top[k])));
        const __m128i down = lanes::WidenLow(_mm_cvtsi32_si128(static_cast<int>(bottom[k])));
        // Stores the low 64 bits alone, one column's value, so nothing past blended[count - 1] is
        // written.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row.blended + k), lanes::Lerp(up, down, wy));
    }
}

} // namespace platform::raster

#endif
