// A picture file that must decode, what it must decode to, and the check of
// it: shared by the tests of every backend's DecodeImage.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/decode_image.h"
#include "tests/platform/image/encode.h"

namespace image_test {

inline constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                          kWhite = 0xFFFFFFFF;
inline const std::vector<uint32_t> kColours = {kRed, kGreen, kBlue, kWhite};
inline const std::vector<uint32_t> kGreys = {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF};

struct GoodCase {
    std::string name;
    std::function<Bytes()> file;
    Picture expected;
    int tolerance = 0; // per channel, for lossy formats
};

inline std::ostream& operator<<(std::ostream& out, const GoodCase& c) {
    return out << c.name;
}

// 16 x 16 in four blocks, as the JPEG fixtures are drawn.
inline Picture Blocks() {
    Picture p{16, 16, {}, kColours};
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            p.index.push_back(static_cast<uint8_t>((y / 8) * 2 + x / 8));
        }
    }
    return p;
}

// The case's file decodes to the expected size, and each texel's channels
// are within the case's tolerance.
inline void ExpectDecodes(const GoodCase& c) {
    const Bytes bytes = c.file();
    platform::Image out;
    platform::LoadFailure failure;
    ASSERT_EQ(platform::DecodeImage(bytes, out, failure), platform::S_OK) << failure.reason;
    ASSERT_EQ(out.width, c.expected.width);
    ASSERT_EQ(out.height, c.expected.height);
    ASSERT_EQ(out.pixels.size(), size_t(out.width) * size_t(out.height));
    for (int32_t y = 0; y < out.height; ++y) {
        for (int32_t x = 0; x < out.width; ++x) {
            const uint32_t got = out.pixels[size_t(y * out.width + x)];
            const uint32_t want = c.expected.At(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                const int g = int((got >> shift) & 0xFF), w = int((want >> shift) & 0xFF);
                ASSERT_LE(std::abs(g - w), c.tolerance)
                    << "texel " << x << "," << y << std::hex << " got " << got << " want " << want;
            }
        }
    }
}

} // namespace image_test
