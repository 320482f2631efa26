// One fuzz input: the bytes of a texture file, made into a texture by the
// very call the texture loader makes on a file's bytes (MakeTextureImage):
// decoded, black keyed out, scaled to the next powers of two, with the filter
// picked by the input's length so that all three filters are reached. Any
// texture that comes out must be well formed and sized from the file's
// picture; anything refused must say why, with the code it returned, and
// never because the loader could not scale a picture it had decoded. A broken promise aborts, which
// the fuzzer (or the corpus replay) reports as a crash.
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

// Makes a texture of one input; refusals are fine, faults are not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace image = platform::image;
    constexpr image::ScaleFilter kFilters[] = {
        image::ScaleFilter::Point, image::ScaleFilter::Linear, image::ScaleFilter::None};
    const image::TextureRequest request{.filter = kFilters[size % 3], .colorKey = 0xFF000000u};
    image::TextureImage texture;
    platform::LoadFailure failure;
    const platform::HRESULT result =
        image::MakeTextureImage(std::span<const uint8_t>(data, size), request, texture, failure);
    if (platform::Failed(result)) {
        Expect(!failure.reason.empty(), "a refused file gave no reason");
        Expect(failure.code == result, "a refused file's failure holds another code");
        Expect(result != platform::D3DERR_INVALIDCALL, "a decoded picture could not be scaled");
        return 0;
    }
    const Image& picture = texture.picture;
    Expect(WellFormed(picture) && PowerOfTwo(picture.width) && PowerOfTwo(picture.height),
           "the texture is not a well-formed power-of-two picture");
    Expect(texture.fileWidth >= 1 && texture.fileWidth <= picture.width &&
               picture.width == image::NextPowerOfTwo(texture.fileWidth) &&
               texture.fileHeight >= 1 && texture.fileHeight <= picture.height &&
               picture.height == image::NextPowerOfTwo(texture.fileHeight),
           "the texture's sides are not the file's rounded up to powers of two");
    return 0;
}
