// The Windows decoders: BMP by the decoder of our own, PNG exact and JPEG
// within the desktop's tolerance through WIC, opaque where the file has no
// alpha; TGA refused as not available, with the reason.
#include <string>

#include <gtest/gtest.h>

#include "platform/system/decode_image.h"
#include "tests/platform/image/decode_case.h"
#include "tests/platform/image/encode.h"

namespace {

using namespace platform;
using namespace image_test;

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
    ExpectDecodes(GetParam());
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
    EXPECT_EQ(failure.kind, LoadProblem::kFormatNotRead);
    EXPECT_EQ(failure.format, "TGA");
    EXPECT_EQ(failure.readable, "BMP, PNG or JPEG");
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
