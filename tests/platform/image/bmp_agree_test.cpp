// Our BMP decoder against the desktop's (SDL_image and its conversion): the
// same texels byte for byte, or the same refusal of the same kind, for every
// case and for every BMP of the fuzz corpus.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/image/bmp_decode.h"
#include "platform/system/decode_image.h"
#include "tests/platform/image/bmp_cases.h"

namespace {

using namespace platform;
using namespace image_test;

// Decodes `file` both ways and compares the outcomes.
void ExpectSameAsDesktop(const Bytes& file) {
    Image desktop, ours;
    LoadFailure desktopFailure, ourFailure;
    const HRESULT desktopResult = DecodeImage(file, desktop, desktopFailure);
    image::Header header;
    HRESULT ourResult = image::ReadHeader(file, header, ourFailure);
    if (Succeeded(ourResult)) {
        ourResult = image::DecodeBmp(file, header, ours, ourFailure);
    }
    ASSERT_EQ(ourResult, desktopResult) << ourFailure.reason << " / " << desktopFailure.reason;
    EXPECT_EQ(ourFailure.reason, desktopFailure.reason);
    EXPECT_EQ(ourFailure.kind, desktopFailure.kind);
    ASSERT_EQ(ours.width, desktop.width);
    ASSERT_EQ(ours.height, desktop.height);
    for (size_t i = 0; i < desktop.pixels.size(); ++i) {
        ASSERT_EQ(ours.pixels[i], desktop.pixels[i])
            << "texel " << i % static_cast<size_t>(desktop.width) << ", "
            << i / static_cast<size_t>(desktop.width);
    }
}

TEST(BmpAgree, EveryCase) {
    for (const BmpCase& c : BmpCases()) {
        SCOPED_TRACE(c.name);
        ExpectSameAsDesktop(c.file);
    }
}

TEST(BmpAgree, EveryCorpusBmp) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS)) {
        const Bytes file = ReadFile(entry.path());
        if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ExpectSameAsDesktop(file);
        ++seen;
    }
    EXPECT_GE(seen, 10);
}

} // namespace
