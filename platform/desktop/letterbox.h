// Where a frame goes in a window of another shape: as large as fits, aspect
// kept, centred, with black bars on the two spare sides.
#pragma once

#include <cstdint>

namespace platform {

struct PixelRect {
    int32_t x, y, width, height;
};

// Called by a desktop window when it draws a frame. `outputWidth` x `outputHeight` is
// the drawable size in real pixels (larger than the window's size on HiDPI
// screens). Returns an empty rectangle when either size is not positive.
PixelRect Letterbox(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth,
                    int32_t frameHeight);

} // namespace platform
