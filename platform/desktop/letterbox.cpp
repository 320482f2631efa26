#include "platform/desktop/letterbox.h"

namespace platform {

// Scales the frame to the limiting side of the output, then centres it.
PixelRect Letterbox(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth,
                    int32_t frameHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
        return {0, 0, 0, 0};
    }
    const int64_t ow = outputWidth, oh = outputHeight, fw = frameWidth, fh = frameHeight;
    int64_t width = ow, height = oh;
    if (ow * fh > oh * fw) {
        width = oh * fw / fh; // output is wider than the frame: bars left and right
    } else {
        height = ow * fh / fw; // output is taller: bars above and below
    }
    return {static_cast<int32_t>((ow - width) / 2), static_cast<int32_t>((oh - height) / 2),
            static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

} // namespace platform
