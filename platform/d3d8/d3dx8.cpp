#include "platform/d3d8/d3dx8.h"

#include "platform/d3d8/constants.h"
#include "platform/d3d8/texture.h"
#include "platform/image/image.h"

#include <utility>

namespace platform {

namespace {

bool TakesFileSize(int32_t side) {
    return side == D3DX_DEFAULT || side == 0;
}

bool KnownFilter(uint32_t filter) {
    return filter == D3DX_FILTER_NONE || filter == D3DX_FILTER_POINT ||
           filter == D3DX_FILTER_LINEAR;
}

// Why the arguments cannot make a texture here, or nullptr.
const char* FindArgumentProblem(int32_t width, int32_t height, int32_t mipLevels, uint32_t usage,
                                int32_t format, int32_t pool, uint32_t filter, uint32_t mipFilter,
                                const PALETTEENTRY* palette) {
    if ((!TakesFileSize(width) && (width < 1 || width > image::kMaxTextureSize)) ||
        (!TakesFileSize(height) && (height < 1 || height > image::kMaxTextureSize))) {
        return "texture size out of range";
    }
    if (mipLevels != 1) {
        return "only one mip level is supported";
    }
    if (usage != 0) {
        return "texture usage flags are not supported";
    }
    if (format != D3DFMT_UNKNOWN && format != D3DFMT_A8R8G8B8) {
        return "only A8R8G8B8 textures are supported";
    }
    if (pool < D3DPOOL_DEFAULT || pool > D3DPOOL_SYSTEMMEM) {
        return "unknown memory pool";
    }
    if (!KnownFilter(filter) || !KnownFilter(mipFilter)) {
        return "unsupported filter";
    }
    if (palette != nullptr) {
        return "palettised textures are not supported";
    }
    return nullptr;
}

// The side a texture gets: the requested one, or the file's, as a power of two.
int32_t TextureSide(int32_t requested, int32_t fileSide) {
    return image::NextPowerOfTwo(TakesFileSize(requested) ? fileSide : requested);
}

} // namespace

HRESULT D3DX8::Fail(HRESULT result, std::string message) {
    lastError_ = std::move(message);
    return result;
}

HRESULT D3DX8::CreateTextureFromFileEx(Direct3DDevice8* device, const std::string& file,
                                       int32_t width, int32_t height, int32_t mipLevels,
                                       uint32_t usage, int32_t format, int32_t pool,
                                       uint32_t filter, uint32_t mipFilter, uint32_t colorKey,
                                       D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                       std::unique_ptr<Direct3DTexture8>& texture) {
    lastError_.clear();
    if (device == nullptr) {
        return Fail(D3DERR_INVALIDCALL, file + ": no device");
    }
    if (const char* problem = FindArgumentProblem(width, height, mipLevels, usage, format, pool,
                                                  filter, mipFilter, palette)) {
        return Fail(D3DERR_INVALIDCALL, file + ": " + problem);
    }
    image::Image picture;
    std::string message;
    HRESULT result = image::LoadImageFile(file, picture, message);
    if (Failed(result)) {
        return Fail(result, message);
    }
    const int32_t fileWidth = picture.width;
    const int32_t fileHeight = picture.height;
    image::ApplyColorKey(picture, colorKey);
    result = image::ResampleImage(picture, TextureSide(width, fileWidth),
                                  TextureSide(height, fileHeight), filter, picture, message);
    if (Failed(result)) {
        return Fail(result, file + ": " + message);
    }
    if (info != nullptr) {
        *info = D3DXIMAGE_INFO{static_cast<uint32_t>(fileWidth), static_cast<uint32_t>(fileHeight),
                               1, 1, D3DFMT_A8R8G8B8};
    }
    texture = std::make_unique<Direct3DTexture8>(std::move(picture), D3DFMT_A8R8G8B8, pool);
    return D3D_OK;
}

} // namespace platform
