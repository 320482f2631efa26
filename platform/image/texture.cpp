// The texture loader's picture: the file decoded, keyed and sized to powers
// of two.
#include <algorithm>
#include <string>

#include "platform/image/full_path.h"
#include "platform/image/image.h"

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

// Loads the file, keys it, then scales it to the next powers of two.
HRESULT LoadTextureImage(const std::string& path, uint32_t filter, uint32_t colorKey, Image& out,
                         std::string& message) {
    Image picture;
    HRESULT result = LoadImageFile(path, picture, message);
    if (Failed(result)) {
        return result;
    }
    ApplyColorKey(picture, colorKey);
    std::string reason;
    result = ResampleImage(picture, NextPowerOfTwo(picture.width), NextPowerOfTwo(picture.height),
                           filter, out, reason);
    if (Failed(result)) {
        message = FullPath(path) + ": " + reason;
        return result;
    }
    return S_OK;
}

} // namespace platform::image
