// Direct3DTexture8: one level of A8R8G8B8 texels, made by the texture loader
// and bound to the device's stage 0 with SetTexture.
#pragma once

#include "platform/image/image.h"
#include "platform/raster/raster.h"

#include <cstdint>

namespace platform {

class Direct3DTexture8 {
  public:
    // Takes the picture, whose sides are powers of two.
    Direct3DTexture8(image::Image picture, int32_t format, int32_t pool);

    int32_t Width() const { return picture_.width; }
    int32_t Height() const { return picture_.height; }
    int32_t Format() const { return format_; }
    int32_t Pool() const { return pool_; }

    // The texel at (x, y), for inspection.
    uint32_t Texel(int32_t x, int32_t y) const;

    // The texels as the rasterizer reads them.
    raster::Texture View() const;

  private:
    image::Image picture_;
    int32_t format_;
    int32_t pool_;
};

} // namespace platform
