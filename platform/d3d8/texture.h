// Direct3DTexture8: one level of A8R8G8B8 texels, made by the texture loader
// and bound to the device's stage 0 with SetTexture.
#pragma once

#include "platform/system/decode_image.h"

#include <cstdint>

namespace platform {

namespace raster {
struct Texture;
} // namespace raster

class Direct3DTexture8 {
  public:
    // Takes the picture, whose sides are powers of two.
    Direct3DTexture8(Image picture, int32_t format, int32_t pool);

    int32_t Width() const { return picture_.width; }
    int32_t Height() const { return picture_.height; }
    int32_t Format() const { return format_; }
    int32_t Pool() const { return pool_; }

    // The texel at (x, y), as the program reads a loaded texture (its window
    // icon is cut from the atlas). Throws std::out_of_range off the texture.
    uint32_t Texel(int32_t x, int32_t y) const;

    // The texels as the device's rasterizer reads them.
    raster::Texture View() const;

  private:
    Image picture_;
    int32_t format_;
    int32_t pool_;
};

} // namespace platform
