// One fuzz input: the bytes of a texture file, taken the way the texture
// loader takes them. The bytes are decoded, black is keyed out and the picture
// is scaled to the next powers of two, with the filter picked by the input's
// length so that all three filters are reached. Any picture that comes out
// must be well formed; anything refused must say why. A broken promise aborts,
// which the fuzzer (or the corpus replay) reports as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/image/image.h"

namespace {

using platform::image::Image;

// Stops the run with a message when `ok` is false.
void Expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "texture fuzz: %s\n", what);
        std::abort();
    }
}

// True when the picture's size and texel count agree and fit a texture.
bool WellFormed(const Image& image) {
    using platform::image::kMaxTextureSize;
    return image.width >= 1 && image.width <= kMaxTextureSize && image.height >= 1 &&
           image.height <= kMaxTextureSize &&
           image.pixels.size() ==
               static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

// True for a positive power of two.
bool PowerOfTwo(int32_t value) {
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace

// Decodes, keys and resamples one input; refusals are fine, faults are not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace image = platform::image;
    Image picture;
    std::string reason;
    platform::HRESULT result =
        image::DecodeImage(std::span<const uint8_t>(data, size), picture, reason);
    if (platform::Failed(result)) {
        Expect(!reason.empty(), "a refused file gave no reason");
        return 0;
    }
    Expect(WellFormed(picture), "the decoded picture is malformed");
    image::ApplyColorKey(picture, 0xFF000000u);
    const int32_t width = image::NextPowerOfTwo(picture.width);
    const int32_t height = image::NextPowerOfTwo(picture.height);
    constexpr uint32_t kFilters[] = {image::kFilterPoint, image::kFilterLinear, image::kFilterNone};
    const uint32_t filter = kFilters[size % 3];
    Image texture;
    result = image::ResampleImage(picture, width, height, filter, texture, reason);
    Expect(platform::Succeeded(result), "a decoded picture could not be resampled");
    Expect(WellFormed(texture) && PowerOfTwo(texture.width) && PowerOfTwo(texture.height),
           "the texture is not a well-formed power-of-two picture");
    return 0;
}
