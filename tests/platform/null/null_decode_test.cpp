// DecodeImage on the null backend, the one every backend that decodes BMP
// with the decoder of our own shares: BMP decoded here, every other format
// handed to the host, which on this backend has no decoder.
#include "platform/system/decode_image.h"
#include "tests/platform/image/encode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

using namespace image_test;

struct Case {
    const char* name;
    Bytes file;
    HRESULT code;
    std::string reason;
};

TEST(NullDecode, BmpByOurDecoderTheRestRefusedAsNotAvailable) {
    const Picture picture = Pattern({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    const std::filesystem::path fixtures(IMAGE_FIXTURES);
    for (const Case& c : {
             Case{"BMP", MakeBmp(picture, {.bits = 24}), S_OK, ""},
             Case{"PNG", ReadFile(fixtures / "rgb.png"), D3DERR_NOTAVAILABLE,
                  "PNG decoding is not available (the null backend decodes BMP only)"},
             Case{"JPEG", ReadFile(fixtures / "baseline.jpg"), D3DERR_NOTAVAILABLE,
                  "JPEG decoding is not available (the null backend decodes BMP only)"},
             Case{"TGA", MakeTga(picture, {.type = 2, .depth = 24}), D3DERR_NOTAVAILABLE,
                  "TGA decoding is not available (the null backend decodes BMP only)"},
         }) {
        Image out;
        LoadFailure failure;
        EXPECT_EQ(DecodeImage(c.file, out, failure), c.code) << c.name;
        EXPECT_EQ(failure.reason, c.reason) << c.name;
        if (Succeeded(c.code)) {
            EXPECT_EQ(out.width, picture.width) << c.name;
            EXPECT_EQ(out.height, picture.height) << c.name;
            EXPECT_EQ(out.pixels.front(), picture.At(0, 0)) << c.name;
        } else {
            EXPECT_EQ(failure.kind, LoadProblem::kFormatNotRead) << c.name;
            EXPECT_EQ(failure.format, c.name);
            EXPECT_EQ(failure.readable, "BMP");
            EXPECT_TRUE(out.pixels.empty()) << c.name << ": a refused picture was handed out";
        }
    }
}

} // namespace
} // namespace platform
