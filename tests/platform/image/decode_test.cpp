// Every supported format and depth decodes to the right size and texels, on
// the desktop's decoders.
#include <string>

#include <gtest/gtest.h>

#include "platform/system/decode_image.h"
#include "tests/platform/image/decode_case.h"
#include "tests/platform/image/encode.h"

namespace {

using namespace platform;
using namespace image_test;

// Each case pairs a picture known in advance with a way to get its file, and one parameterised
// test decodes the file and compares the two. BMP and TGA files are built in memory from that same
// picture, while PNG and JPEG files are read from the fixture folder. The builders are closures
// run inside the test, so an unreadable fixture throws there and not while the suite is being
// registered.
std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(IMAGE_FIXTURES) / name;
}

// `count` may be at most four, the size of kColours, as the end iterator is not checked. The 1-bit
// BMP passes 2 so that Pattern's indices stay 0 and 1 and fit one bit.
Picture Colours(size_t count) {
    return Pattern(std::vector<uint32_t>(kColours.begin(), kColours.begin() + count));
}

GoodCase Bmp(std::string name, BmpKind kind, size_t colours = 4, int tolerance = 0) {
    const Picture p = Colours(colours);
    return {std::move(name), [p, kind] { return MakeBmp(p, kind); }, p, tolerance};
}

// Grey kinds need a palette of equal channels, such as kGreys, because the writer stores just the
// red one.
GoodCase Tga(std::string name, TgaKind kind, const std::vector<uint32_t>& palette = kColours) {
    const Picture p = Pattern(palette);
    return {std::move(name), [p, kind] { return MakeTga(p, kind); }, p};
}

GoodCase File(std::string file, Picture expected, int tolerance = 0) {
    return {file, [file] { return ReadFile(Fixture(file)); }, std::move(expected), tolerance};
}

// SDL widens a full 6-bit green of 5-6-5 to 254, hence the tolerance of 1.
class Decode : public testing::TestWithParam<GoodCase> {};

TEST_P(Decode, GivesSizeAndTexels) {
    ExpectDecodes(GetParam());
}

// The 0x7F case still expects opaque texels, so a decoder that took the unused byte for alpha
// would fail it.
INSTANTIATE_TEST_SUITE_P(
    Formats, Decode,
    testing::Values(
        Bmp("bmp1", {.bits = 1}, 2), Bmp("bmp4", {.bits = 4}), Bmp("bmp8", {.bits = 8}),
        Bmp("bmp16", {.bits = 16}), Bmp("bmp16_565", {.bits = 16, .compression = 3}, 4, 1),
        Bmp("bmp24", {.bits = 24}), Bmp("bmp32", {.bits = 32}),
        Bmp("bmp32_unused_byte_set", {.bits = 32, .unused = 0x7F}),
        Bmp("bmp_rle4", {.bits = 4, .compression = 2}),
        Bmp("bmp_rle8", {.bits = 8, .compression = 1}),
        Bmp("bmp_top_down", {.bits = 24, .topDown = true}),
        Bmp("bmp_core8", {.bits = 8, .core = true}), Bmp("bmp_core24", {.bits = 24, .core = true}),
        Tga("tga24", {.type = 2, .depth = 24}), Tga("tga32", {.type = 2, .depth = 32}),
        Tga("tga16", {.type = 2, .depth = 16}),
        Tga("tga_top_down", {.type = 2, .depth = 24, .topDown = true}),
        Tga("tga_rle24", {.type = 10, .depth = 24}), Tga("tga_rle32", {.type = 10, .depth = 32}),
        Tga("tga_mapped", {.type = 1, .depth = 8}), Tga("tga_rle_mapped", {.type = 9, .depth = 8}),
        Tga("tga_grey", {.type = 3, .depth = 8}, kGreys),
        Tga("tga_rle_grey", {.type = 11, .depth = 8}, kGreys), File("grey.png", Pattern(kGreys)),
        File("palette.png", Pattern(kColours)), File("rgb.png", Pattern(kColours)),
        File("rgba.png", Pattern({kRed, kGreen, kBlue, 0x80FFFFFF})),
        File("interlaced.png", Pattern(kColours)), File("baseline.jpg", Blocks(), 12),
        File("progressive.jpg", Blocks(), 12)),
    [](const testing::TestParamInfo<GoodCase>& info) {
        std::string name = info.param.name;
        // Test names may hold letters, digits and underscores, so grey.png becomes grey_png.
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

} // namespace
