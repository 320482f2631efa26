// The Windows decoders: BMP by the decoder of our own, PNG exact and JPEG
// within the desktop's tolerance through WIC, opaque where the file has no
// alpha; TGA refused as not available, with the reason.
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/decode_image.h"
#include "tests/platform/image/encode.h"

namespace {

using namespace platform;
using namespace image_test;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
const std::vector<uint32_t> kColours = {kRed, kGreen, kBlue, kWhite};
const std::vector<uint32_t> kGreys = {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF};

struct GoodCase {
    std::string name;
    std::function<Bytes()> file;
    Picture expected;
    int tolerance = 0; // per channel, for lossy formats
};

std::ostream& operator<<(std::ostream& out, const GoodCase& c) {
    return out << c.name;
}

// 16 x 16 in four blocks, as the JPEG fixtures are drawn.
Picture Blocks() {
    Picture p{16, 16, {}, kColours};
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            p.index.push_back(static_cast<uint8_t>((y / 8) * 2 + x / 8));
        }
    }
    return p;
}

GoodCase File(std::string file, Picture expected, int tolerance = 0) {
    return {file, [file] { return ReadFile(std::filesystem::path(IMAGE_FIXTURES) / file); },
            std::move(expected), tolerance};
}

GoodCase Bmp(std::string name, BmpKind kind) {
    const Picture p = Pattern(kColours);
    return {std::move(name), [p, kind] { return MakeBmp(p, kind); }, p};
}

class Win32Decode : public testing::TestWithParam<GoodCase> {};

TEST_P(Win32Decode, GivesSizeAndTexels) {
    const GoodCase& c = GetParam();
    const Bytes bytes = c.file();
    Image out;
    LoadFailure failure;
    ASSERT_EQ(DecodeImage(bytes, out, failure), S_OK) << failure.reason;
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

INSTANTIATE_TEST_SUITE_P(
    Formats, Win32Decode,
    testing::Values(Bmp("bmp8", {.bits = 8}), Bmp("bmp24", {.bits = 24}),
                    Bmp("bmp_top_down", {.bits = 24, .topDown = true}),
                    File("grey.png", Pattern(kGreys)), File("palette.png", Pattern(kColours)),
                    File("rgb.png", Pattern(kColours)),
                    File("rgba.png", Pattern({kRed, kGreen, kBlue, 0x80FFFFFF})),
                    File("interlaced.png", Pattern(kColours)), File("baseline.jpg", Blocks(), 12),
                    File("progressive.jpg", Blocks(), 12)),
    [](const testing::TestParamInfo<GoodCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// A TGA file, which Windows has no decoder for, and a PNG cut short, which
// WIC cannot finish, are refused with their kinds.
TEST(Win32Decode, RefusesTgaAndDamagedPng) {
    Image out;
    LoadFailure failure;
    EXPECT_EQ(DecodeImage(MakeTga(Pattern(kColours), {.type = 2, .depth = 24}), out, failure),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(failure.kind, LoadProblem::kOther);
    EXPECT_NE(failure.reason.find("TGA decoding is not available"), std::string::npos)
        << failure.reason;
    Bytes png = ReadFile(std::filesystem::path(IMAGE_FIXTURES) / "rgb.png");
    for (size_t i = png.size() - 20; i < png.size() - 12; ++i) {
        png[i] ^= 0x5A; // the image data's last bytes and its checksum
    }
    failure = {};
    EXPECT_LT(DecodeImage(png, out, failure), 0);
    EXPECT_EQ(out.width, 0) << "a refused picture was handed out";
}

} // namespace
