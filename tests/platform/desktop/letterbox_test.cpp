#include <gtest/gtest.h>
#include <string>

#include "platform/desktop/letterbox.h"

namespace platform {
namespace {

struct BoxCase {
    int32_t outputWidth, outputHeight;
    PixelRect expected;
};

class LetterboxCases : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxCases, FitsCentredWithAspectKept) {
    const BoxCase& c = GetParam();
    const PixelRect box = Letterbox(c.outputWidth, c.outputHeight, 640, 480);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.width, c.expected.width);
    EXPECT_EQ(box.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, LetterboxCases,
    ::testing::Values(BoxCase{640, 480, {0, 0, 640, 480}},       // as created
                      BoxCase{1280, 960, {0, 0, 1280, 960}},     // HiDPI, twice the pixels
                      BoxCase{1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
                      BoxCase{640, 1000, {0, 260, 640, 480}},    // tall: bars above and below
                      BoxCase{641, 480, {0, 0, 640, 480}},       // odd spare pixel on the right
                      BoxCase{0, 480, {0, 0, 0, 0}}),            // minimised
    [](const auto& info) {
        return std::to_string(info.param.outputWidth) + "x" +
               std::to_string(info.param.outputHeight);
    });

} // namespace
} // namespace platform
