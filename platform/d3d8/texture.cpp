/*
 * Keeps a picture's pixels row by row, so texel (x, y) is at y * width + x.
 */
#include "platform/d3d8/texture.h"

#include "platform/raster/raster.h"

#include <utility>

namespace platform {

Direct3DTexture8::Direct3DTexture8(Image picture, int32_t format, int32_t pool)
    : picture_(std::move(picture)), format_(format), pool_(pool) {}

uint32_t Direct3DTexture8::Texel(int32_t x, int32_t y) const {
    return picture_.pixels.at(static_cast<size_t>(y) * static_cast<size_t>(picture_.width) +
                              static_cast<size_t>(x));
}

raster::Texture Direct3DTexture8::View() const {
    // Borrows the pixels without copying them, so the view must not be used after this texture is
    // destroyed.
    return raster::Texture{picture_.pixels.data(), picture_.width, picture_.height};
}

} // namespace platform
