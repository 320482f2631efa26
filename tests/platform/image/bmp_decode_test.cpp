// The BMP decoder of our own gives the texels each file was written with and
// refuses what must be refused, with the desktop's reason, as damaged.
#include <gtest/gtest.h>

#include "platform/image/bmp_decode.h"
#include "tests/platform/image/bmp_cases.h"

namespace {

using namespace platform;
using namespace image_test;

// The header check, then our decoder, as a backend without SDL runs them.
HRESULT DecodeOurs(const Bytes& file, image::Image& out, LoadFailure& failure) {
    image::Header header;
    const HRESULT result = image::ReadHeader(file, header, failure);
    if (Failed(result)) {
        return result;
    }
    EXPECT_EQ(header.format, image::Format::Bmp);
    return image::DecodeBmp(file, header, out, failure);
}

TEST(BmpDecode, GivesTheWrittenTexelsOrTheRefusal) {
    for (const BmpCase& c : BmpCases()) {
        SCOPED_TRACE(c.name);
        image::Image out;
        out.width = -1;
        LoadFailure failure;
        const HRESULT result = DecodeOurs(c.file, out, failure);
        if (!c.refusal.empty()) {
            EXPECT_EQ(result, D3DXERR_INVALIDDATA);
            EXPECT_EQ(failure.reason, c.refusal);
            EXPECT_EQ(failure.kind, LoadProblem::kDamaged);
            EXPECT_EQ(out.width, -1) << "a refused file leaves the picture alone";
            continue;
        }
        ASSERT_EQ(result, S_OK) << failure.reason;
        if (!c.expected) {
            continue;
        }
        ASSERT_EQ(out.width, c.expected->width);
        ASSERT_EQ(out.height, c.expected->height);
        for (int32_t y = 0; y < out.height; ++y) {
            for (int32_t x = 0; x < out.width; ++x) {
                ASSERT_EQ(out.pixels[static_cast<size_t>(y * out.width + x)], c.expected->At(x, y))
                    << "texel " << x << ", " << y;
            }
        }
    }
}

// The spare byte of plain 32-bit texels is never alpha.
TEST(BmpDecode, Plain32BitIsOpaque) {
    for (const BmpCase& c : BmpCases()) {
        if (c.name != "sweep32_plain_info108") {
            continue;
        }
        image::Image out;
        LoadFailure failure;
        ASSERT_EQ(DecodeOurs(c.file, out, failure), S_OK) << failure.reason;
        for (uint32_t texel : out.pixels) {
            ASSERT_EQ(texel >> 24, 0xFFu);
        }
        return;
    }
    FAIL() << "no plain 32-bit case";
}

} // namespace
