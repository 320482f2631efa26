// The four-channels-at-once arithmetic against the one-channel rules.
#include "platform/raster/pixel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::raster {
namespace {

TEST(Pixel, Div255RoundsToNearestOverItsWholeRange) {
    // 65025 is the largest product of two channels. Since 255 is odd, x / 255 never lands on a
    // half, so the way lround breaks ties does not matter.
    for (uint32_t x = 0; x <= 255u * 255u; ++x) {
        ASSERT_EQ(Div255(x), static_cast<uint32_t>(std::lround(x / 255.0))) << x;
        // The lanes hold different values, some rising and some falling with x, so a carry into a
        // neighbour would show.
        const uint64_t lanes = uint64_t{x} | uint64_t{65025 - x} << 16 | uint64_t{x / 2} << 32 |
                               uint64_t{x % 256} << 48;
        const uint64_t expected = uint64_t{Div255(x)} | uint64_t{Div255(65025 - x)} << 16 |
                                  uint64_t{Div255(x / 2)} << 32 | uint64_t{Div255(x % 256)} << 48;
        ASSERT_EQ(Div255Lanes(lanes), expected) << x;
    }
}

TEST(Pixel, LaneBlendMatchesChannelBlend) {
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t c = 0; c < 256; ++c) {
            // The three channels follow different patterns, so mixed-up lanes show. With a = 128
            // and c = 255, red blends 255 over 253: 64771 / 255 rounds to 254.
            const uint32_t src = c << 16 | (255 - c) << 8 | (c * 7 & 255);
            const uint32_t dst = (c * 3 & 255) << 16 | c << 8 | (255 - c);
            const uint32_t got = BlendSrcAlpha(src, dst, a) & 0xFFFFFFu;
            uint32_t expected = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                expected |= Div255(Channel(src, shift) * a + Channel(dst, shift) * (255 - a))
                            << shift;
            }
            ASSERT_EQ(got, expected) << a << " " << c;
        }
    }
}

} // namespace
} // namespace platform::raster
