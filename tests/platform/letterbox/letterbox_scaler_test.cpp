// Our nearest-texel letterbox scale: every output pixel of the box shows the
// texel holding its centre, a changed rectangle maps to exactly the output
// pixels showing it, the bars are black, and a put writes and returns what
// a window sends.
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "platform/letterbox/letterbox_scaler.h"

namespace platform {
namespace {

constexpr int32_t kW = 640, kH = 480;

// A frame whose every texel says where it is.
std::vector<uint32_t> Numbered() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            pixels[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] =
                0xFF000000u | static_cast<uint32_t>(y << 12 | x);
        }
    }
    return pixels;
}

struct ScaleCase {
    int32_t width, height;
};

class ScalerCases : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalerCases, EachPixelShowsTheTexelUnderItsCentreAndTheBarsAreBlack) {
    const auto [width, height] = GetParam();
    const std::vector<uint32_t> frame = Numbered();
    const FrameView view{frame.data(), kW, kH, kW, true, {}};
    LetterboxScaler scaler;
    scaler.Resize(width, height, kW, kH);
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height),
                              0x12345678u);
    scaler.ClearBars(out.data(), width);
    scaler.Scale(view, {0, 0, kW, kH}, out.data(), width);
    const PixelRect box = Letterbox(width, height, kW, kH);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t got =
                out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const bool inside =
                x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            uint32_t want = 0;
            if (inside) {
                // The centre of pixel x - box.x, in texels: (x - box.x + 0.5) * kW / box.width.
                const int64_t tx = (2 * int64_t{x - box.x} + 1) * kW / (2 * int64_t{box.width});
                const int64_t ty = (2 * int64_t{y - box.y} + 1) * kH / (2 * int64_t{box.height});
                want = frame[static_cast<size_t>(ty * kW + tx)];
            }
            ASSERT_EQ(got, want) << "pixel " << x << ", " << y << " of " << width << " x "
                                 << height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScalerCases,
                         ::testing::Values(ScaleCase{640, 480}, ScaleCase{1280, 960},
                                           ScaleCase{1000, 500}, ScaleCase{300, 400},
                                           ScaleCase{1920, 1080}, ScaleCase{333, 250}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A rectangle scaled alone writes exactly the pixels a whole scale gives it
// and no others.
TEST(LetterboxScaler, ARectangleWritesOnlyItsOwnPixels) {
    const std::vector<uint32_t> frame = Numbered();
    const FrameView view{frame.data(), kW, kH, kW, false, {}};
    LetterboxScaler scaler;
    constexpr int32_t kOutW = 1000, kOutH = 700;
    scaler.Resize(kOutW, kOutH, kW, kH);
    std::vector<uint32_t> whole(static_cast<size_t>(kOutW) * kOutH, 0);
    scaler.Scale(view, {0, 0, kW, kH}, whole.data(), kOutW);
    const FrameRect rect{101, 33, 157, 90};
    std::vector<uint32_t> part(whole.size(), 0);
    scaler.Scale(view, rect, part.data(), kOutW);
    const PixelRect out = scaler.OutputOf(rect);
    ASSERT_GT(out.width, 0);
    for (int32_t y = 0; y < kOutH; ++y) {
        for (int32_t x = 0; x < kOutW; ++x) {
            const size_t i = static_cast<size_t>(y) * kOutW + static_cast<size_t>(x);
            const bool inside =
                x >= out.x && x < out.x + out.width && y >= out.y && y < out.y + out.height;
            ASSERT_EQ(part[i], inside ? whole[i] : 0u) << x << ", " << y;
            if (inside) { // and it shows a texel of the rectangle
                const uint32_t tx = whole[i] & 0xFFFu, ty = (whole[i] >> 12) & 0xFFFu;
                ASSERT_TRUE(tx >= 101 && tx < 157 && ty >= 33 && ty < 90) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(scaler.OutputOf({5, 5, 5, 9}).width, 0) << "an empty rectangle shows nothing";
}

struct PutCase {
    const char* name;
    int32_t width, height; // the output
    bool whole, resized;
    std::vector<FrameRect> rects; // the put's
    std::vector<PixelRect> want;  // the output rectangles sent
};

void PrintTo(const PutCase& c, std::ostream* os) {
    *os << c.name;
}

class PutCases : public ::testing::TestWithParam<PutCase> {};

// Put returns the whole output, or each changed rectangle's output pixels,
// and writes just what a whole frame (on black bars) or those rectangles
// give; pixels outside them keep what they had.
TEST_P(PutCases, WritesAndReturnsWhatIsSent) {
    const PutCase& c = GetParam();
    const std::vector<uint32_t> frame = Numbered();
    const FrameView view{frame.data(), kW, kH, kW, false, {}};
    LetterboxScaler scaler;
    scaler.Resize(c.width, c.height, kW, kH);
    FramePut put;
    put.whole = c.whole;
    std::copy(c.rects.begin(), c.rects.end(), put.rects.begin());
    put.count = static_cast<int32_t>(c.rects.size());
    const size_t size = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    std::vector<uint32_t> got(size, 0x12345678u), want(size, 0x12345678u);
    const PutRects sent = scaler.Put(view, put, c.resized, got.data(), c.width);

    ASSERT_EQ(sent.Rects().size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
        const PixelRect& a = sent.rects[i];
        const PixelRect& b = c.want[i];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height)
            << "rectangle " << i << ": " << a.x << ", " << a.y << " " << a.width << " x "
            << a.height;
    }
    if (c.whole || c.resized) {
        std::fill(want.begin(), want.end(), 0u);
        scaler.Scale(view, {0, 0, kW, kH}, want.data(), c.width);
    } else {
        for (const FrameRect& rect : c.rects) {
            scaler.Scale(view, rect, want.data(), c.width);
        }
    }
    EXPECT_TRUE(got == want) << "the pixels written";
}

// At 1000 x 480 the picture is 640 x 480 from column 180; at 320 x 240 each
// output pixel shows the odd texel under its centre, so texel 0 shows nowhere.
INSTANTIATE_TEST_SUITE_P(
    Puts, PutCases,
    ::testing::Values(
        PutCase{"Whole", 1000, 480, true, false, {{10, 20, 30, 40}}, {{0, 0, 1000, 480}}},
        PutCase{"Resized", 1000, 480, false, true, {{10, 20, 30, 40}}, {{0, 0, 1000, 480}}},
        PutCase{"Rectangles",
                1000,
                480,
                false,
                false,
                {{10, 20, 30, 40}, {600, 0, 640, 480}},
                {{190, 20, 20, 20}, {780, 0, 40, 480}}},
        PutCase{
            "Shrunk", 320, 240, false, false, {{0, 0, 1, 1}, {10, 20, 30, 40}}, {{5, 10, 10, 10}}},
        PutCase{"NothingChanged", 1000, 480, false, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform
