// Keying and resampling, and the texture loader's whole path through them.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "platform/image/image.h"
#include "tests/platform/image/encode.h"

namespace {

using namespace platform;
using image::Image;

// A picture whose every texel names its own column and row: 0xFF00xxyy.
Image Numbered(int32_t width, int32_t height) {
    Image image{width, height, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Column and row have eight bits each, so sides must stay within 256 for texels to
            // remain distinct.
            image.pixels.push_back(0xFF000000u | uint32_t(x) << 8 | uint32_t(y));
        }
    }
    return image;
}

// Values below 1 give 1 and exact powers stay as they are. Above 1 << 30 the next power would not
// fit in int32_t, and the expected answer is 0.
TEST(NextPowerOfTwo, RoundsUp) {
    const std::pair<int32_t, int32_t> cases[] = {
        {INT_MIN, 1},
        {0, 1},
        {1, 1},
        {2, 2},
        {3, 4},
        {5, 8},
        {640, 1024},
        {4096, 4096},
        {4097, 8192},
        {1 << 30, 1 << 30},
        {(1 << 30) + 1, 0},
        {INT_MAX, 0},
    };
    for (const auto& [value, power] : cases) {
        EXPECT_EQ(image::NextPowerOfTwo(value), power) << value;
    }
}

// Point sampling reads source texel floor((d + 0.5) * S / D) each way.
TEST(Resample, PointPicksTheTexelUnderEachCentre) {
    struct Axis {
        int32_t source, target;
        std::vector<int32_t> picks;
    };
    // From 3 to 4, target 1 has its centre at 1.5 * 3 / 4 = 1.125 and picks texel 1, while target
    // 3 lands at 2.625 and picks 2. From 4 to 2 the centres fall at 1 and 3 exactly. The cases
    // cover growing, shrinking and a single source texel.
    const Axis cases[] = {
        {3, 4, {0, 1, 1, 2}}, {5, 8, {0, 0, 1, 2, 2, 3, 4, 4}}, {4, 2, {1, 3}}, {1, 3, {0, 0, 0}}};
    // Each column case meets each row case, so swapped axes or a scale shared between them would
    // show.
    for (const Axis& columns : cases) {
        for (const Axis& rows : cases) {
            Image out;
            LoadFailure failure;
            ASSERT_EQ(image::ResampleImage(Numbered(columns.source, rows.source), columns.target,
                                           rows.target, image::ScaleFilter::Point, out, failure),
                      S_OK)
                << failure.reason;
            ASSERT_EQ(out.width, columns.target);
            ASSERT_EQ(out.height, rows.target);
            for (int32_t y = 0; y < rows.target; ++y) {
                for (int32_t x = 0; x < columns.target; ++x) {
                    const uint32_t want =
                        0xFF000000u | uint32_t(columns.picks[x]) << 8 | uint32_t(rows.picks[y]);
                    EXPECT_EQ(out.pixels[y * out.width + x], want) << x << "," << y;
                }
            }
        }
    }
}

// Linear sampling blends between texel centres and clamps at the edges.
TEST(Resample, LinearBlendsBetweenCentres) {
    // Four targets over two texels have centres at -0.25, 0.25, 0.75 and 1.25 in source texels.
    // The outer two clamp to the ends. The second is three parts first texel and one part second:
    // alpha 191.25 gives 0xBF and colour 63.75 gives 0x40. Alpha is blended like the other
    // channels and does not weight them.
    const Image source{2, 1, {0xFF000000, 0x00FFFFFF}};
    Image out;
    LoadFailure failure;
    ASSERT_EQ(image::ResampleImage(source, 4, 2, image::ScaleFilter::Linear, out, failure), S_OK);
    const std::vector<uint32_t> row = {0xFF000000, 0xBF404040, 0x40BFBFBF, 0x00FFFFFF};
    EXPECT_EQ(std::vector<uint32_t>(out.pixels.begin(), out.pixels.begin() + 4), row);
    // The source has a single row, so clamping makes both output rows equal.
    EXPECT_EQ(std::vector<uint32_t>(out.pixels.begin() + 4, out.pixels.end()), row);

    // At an unchanged size the centres coincide, so even linear filtering must return the texels
    // exactly.
    const Image same = Numbered(3, 5);
    ASSERT_EQ(image::ResampleImage(same, 3, 5, image::ScaleFilter::Linear, out, failure), S_OK);
    EXPECT_EQ(out.pixels, same.pixels);
}

// No filtering puts the picture top-left and leaves the rest transparent black.
TEST(Resample, NoneCopiesToTheTopLeft) {
    Image picture = Numbered(3, 5);
    LoadFailure failure;
    // The same picture is source and output, so the source must not be overwritten before it has
    // been read.
    ASSERT_EQ(image::ResampleImage(picture, 4, 8, image::ScaleFilter::None, picture, failure),
              S_OK);
    ASSERT_EQ(picture.pixels.size(), 32u);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const uint32_t want = x < 3 && y < 5 ? 0xFF000000u | uint32_t(x) << 8 | uint32_t(y) : 0;
            EXPECT_EQ(picture.pixels[y * 4 + x], want) << x << "," << y;
        }
    }
}

TEST(Resample, RefusesBadArguments) {
    struct Case {
        Image source;
        int32_t width, height;
        std::string reason;
    };
    const Image good = Numbered(3, 5);
    const Case cases[] = {
        {good, 0, 8, "target size 0 x 8 is outside 1 to 4096"},
        {good, 4, 4097, "target size 4 x 4097 is outside 1 to 4096"},
        {Image{3, 5, {1, 2, 3}}, 4, 8, "source picture of 3 x 5 with 3 texels is malformed"},
        {Image{}, 4, 8, "source picture of 0 x 0 with 0 texels is malformed"},
    };
    for (const Case& c : cases) {
        // The side of 9 is a marker: finding it afterwards shows that a refusal left the output
        // alone.
        Image out{9, 9, {}};
        LoadFailure failure;
        EXPECT_EQ(image::ResampleImage(c.source, c.width, c.height, image::ScaleFilter::Point, out,
                                       failure),
                  D3DERR_INVALIDCALL);
        // Finding the text at position 0 is a prefix match, so the reason may go on after it.
        EXPECT_EQ(failure.reason.rfind(c.reason, 0), 0u) << failure.reason;
        EXPECT_EQ(failure.kind, LoadProblem::kOther) << "no fault of a file";
        EXPECT_EQ(out.width, 9);
    }
}

TEST(ColorKey, ClearsOnlyExactMatches) {
    Image image{4, 1, {0xFF000000, 0x00000000, 0xFF000001, 0x7F000000}};
    // Key 0 changes nothing here: opaque black and half-clear black both stay, and the one texel
    // equal to 0 is already clear.
    image::ApplyColorKey(image, 0);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF000000, 0, 0xFF000001, 0x7F000000}));
    // Alpha takes part in the match. 0x7F000000 differs from the key in alpha alone and 0xFF000001
    // in one bit of blue, and both are kept.
    image::ApplyColorKey(image, 0xFF000000);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0, 0, 0xFF000001, 0x7F000000}));
}

// The game's call: a 3 x 5 picture with black texels, keyed on opaque black
// and point-sampled to 4 x 8.
TEST(LoadTextureImage, KeysThenScalesToPowersOfTwo) {
    // The folder lives until the test function returns, so it is removed even when an ASSERT
    // leaves early.
    image_test::TempFolder folder;
    const auto path = (folder.path() / "stick.bmp").string();
    // The palette is opaque because a 24-bit BMP stores no alpha. With a width of three, index i %
    // 3 makes column 0 black, column 1 red and column 2 green.
    image_test::Picture picture{3, 5, {}, {0xFF000000, 0xFFFF0000, 0xFF00FF00}};
    for (int i = 0; i < 15; ++i) {
        picture.index.push_back(uint8_t(i % 3));
    }
    image_test::WriteFile(path, image_test::MakeBmp(picture, {.bits = 24}));

    image::TextureImage out;
    LoadFailure failure;
    const image::TextureRequest game{.filter = image::ScaleFilter::Point, .colorKey = 0xFF000000};
    ASSERT_EQ(image::LoadTextureImage(path, game, out, failure), S_OK) << failure.reason;
    // The file's own size is reported apart from the scaled picture, which is 4 x 8.
    EXPECT_EQ(out.fileWidth, 3);
    EXPECT_EQ(out.fileHeight, 5);
    ASSERT_EQ(out.picture.width, 4);
    ASSERT_EQ(out.picture.height, 8);
    // The source texels for 3 to 4 and 5 to 8, picked by centre as in the point sampling test
    // above.
    const int32_t columns[] = {0, 1, 1, 2}, rows[] = {0, 0, 1, 2, 2, 3, 4, 4};
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const uint32_t source = picture.At(columns[x], rows[y]);
            // Black texels come out as 0, alpha included, and the rest unchanged, so each output
            // row reads 0, red, red, green.
            EXPECT_EQ(out.picture.pixels[y * 4 + x], source == 0xFF000000 ? 0u : source)
                << x << "," << y;
        }
    }
}

// Wanted sides replace the file's and are rounded up too; one too large for
// the device is refused with the file's path, and the output is kept.
TEST(LoadTextureImage, WantedSidesAreRoundedUpOrRefused) {
    image_test::TempFolder folder;
    const auto path = (folder.path() / "stick.bmp").string();
    // Each texel is the same colour, so the check of the first pixel holds whichever filter the
    // request defaults to.
    const image_test::Picture picture{3, 5, std::vector<uint8_t>(15, 1), {0, 0xFF336699}};
    image_test::WriteFile(path, image_test::MakeBmp(picture, {.bits = 24}));

    image::TextureImage out;
    LoadFailure failure;
    // Width 5 becomes 8, while height 2 is already a power of two and stays, though the file has
    // five rows.
    ASSERT_EQ(image::LoadTextureImage(path, {.width = 5, .height = 2}, out, failure), S_OK)
        << failure.reason;
    EXPECT_EQ(out.picture.width, 8);
    EXPECT_EQ(out.picture.height, 2);
    EXPECT_EQ(out.fileWidth, 3);
    EXPECT_EQ(out.picture.pixels[0], 0xFF336699u);

    // Rounding comes before the limit check: 4097 becomes 8192, which the message names. No height
    // is asked for, so the file's 5 becomes 8.
    EXPECT_EQ(image::LoadTextureImage(path, {.width = 4097}, out, failure), D3DERR_INVALIDCALL);
    EXPECT_EQ(Describe(failure), path + ": target size 8192 x 8 is outside 1 to 4096");
    // `out` still holds the picture of the earlier load, 8 wide.
    EXPECT_EQ(out.picture.width, 8);
}

} // namespace
