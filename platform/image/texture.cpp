// The texture loader's picture: the file decoded, keyed and sized to powers
// of two. This is the only place that sequence is written; the graphics API's
// loader and the fuzzer both come through here.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/image.h"
#include "platform/system/decode_image.h"
#include "platform/system/read_file.h"

namespace platform::image {

// Turns every texel equal to the key into transparent black.
void ApplyColorKey(Image& image, uint32_t key) {
    if (key == 0) {
        return;
    }
    std::replace(image.pixels.begin(), image.pixels.end(), key, 0u);
}

// The smallest power of two not below `value`.
int32_t NextPowerOfTwo(int32_t value) {
    constexpr int32_t kLargest = int32_t{1} << 30;
    if (value > kLargest) {
        return 0;
    }
    int32_t power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

namespace {

// The side a texture gets: the wanted one, or the picture's, as a power of two.
int32_t TextureSide(int32_t wanted, int32_t pictureSide) {
    return NextPowerOfTwo(wanted == 0 ? pictureSide : wanted);
}

} // namespace

// Decodes the bytes, keys the picture, then scales it to powers of two.
HRESULT MakeTextureImage(std::span<const uint8_t> bytes, const TextureRequest& request,
                         TextureImage& out, LoadFailure& failure) {
    Image picture;
    HRESULT result = DecodeImage(bytes, picture, failure);
    if (Failed(result)) {
        return result;
    }
    const int32_t fileWidth = picture.width;
    const int32_t fileHeight = picture.height;
    ApplyColorKey(picture, request.colorKey);
    result =
        ResampleImage(picture, TextureSide(request.width, fileWidth),
                      TextureSide(request.height, fileHeight), request.filter, picture, failure);
    if (Failed(result)) {
        return result;
    }
    out = TextureImage{std::move(picture), fileWidth, fileHeight};
    return S_OK;
}

// Reads the file whole and makes its texture picture.
HRESULT LoadTextureImage(const std::string& path, const TextureRequest& request, TextureImage& out,
                         LoadFailure& failure) {
    std::vector<uint8_t> bytes;
    HRESULT result = ReadWholeFile(path, kMaxFileSize, bytes, failure);
    if (Failed(result)) {
        return result;
    }
    result = MakeTextureImage(bytes, request, out, failure);
    if (Failed(result)) {
        failure.path = FullPath(path);
        return result;
    }
    return S_OK;
}

} // namespace platform::image
