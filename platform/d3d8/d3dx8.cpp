/*
 * Checks a texture request against the few options supported, has the image loader read and scale
 * the file, and wraps the resulting picture in a texture. Failures pass through Fail, which keeps
 * both the text and the structured failure until the next call resets them. The caller's `info`
 * and `texture` are written only once the load has succeeded.
 */
#include "platform/d3d8/d3dx8.h"

#include "platform/d3d8/constants.h"
#include "platform/d3d8/texture.h"
#include "platform/image/image.h"

#include <utility>

namespace platform {

namespace {

// True for a side that asks for the file's own.
bool TakesFileSize(int32_t side) {
    return side == D3DX_DEFAULT || side == 0;
}

// The picture filter a D3DX filter value names; false for one this loader lacks.
bool ToScaleFilter(uint32_t filter, image::ScaleFilter& out) {
    // Matches whole values, so a filter combined with further flag bits is refused, and `out` is
    // then left as it was.
    switch (filter) {
    case D3DX_FILTER_NONE:
        out = image::ScaleFilter::None;
        return true;
    case D3DX_FILTER_POINT:
        out = image::ScaleFilter::Point;
        return true;
    case D3DX_FILTER_LINEAR:
        out = image::ScaleFilter::Linear;
        return true;
    default:
        return false;
    }
}

// Texture sides of D3DX_DEFAULT and 0 take the file's own.
int32_t WantedSide(int32_t side) {
    // The loader's request uses 0 alone for the file's own side: D3DX_DEFAULT becomes 0, while 256
    // stays 256.
    return TakesFileSize(side) ? 0 : side;
}

// Why the arguments cannot make a texture here, or nullptr.
const char* FindArgumentProblem(int32_t width, int32_t height, int32_t mipLevels, uint32_t usage,
                                int32_t format, int32_t pool, uint32_t filter, uint32_t mipFilter,
                                const PALETTEENTRY* palette, image::ScaleFilter& scale) {
    // The first check that fails supplies the message. Sides from 1 to kMaxTextureSize pass, and
    // so do the two values that mean the file's own size.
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
    // A range test is enough because the pool values run in sequence from D3DPOOL_DEFAULT to
    // D3DPOOL_SYSTEMMEM.
    if (pool < D3DPOOL_DEFAULT || pool > D3DPOOL_SYSTEMMEM) {
        return "unknown memory pool";
    }
    // Only receives the converted mip filter, which is then dropped; `scale` is the result the
    // caller uses.
    image::ScaleFilter mipScale = image::ScaleFilter::None;
    if (!ToScaleFilter(filter, scale) || !ToScaleFilter(mipFilter, mipScale)) {
        return "unsupported filter";
    }
    if (palette != nullptr) {
        return "palettised textures are not supported";
    }
    return nullptr;
}

} // namespace

// Records what went wrong and hands back the code.
HRESULT D3DX8::Fail(HRESULT result, LoadFailure failure) {
    // The text must be made first, since the next line moves the failure's contents away.
    lastError_ = Describe(failure);
    lastFailure_ = std::move(failure);
    return result;
}

// Checks the call, then loads, keys and scales the file into a texture.
HRESULT D3DX8::CreateTextureFromFileEx(Direct3DDevice8* device, const std::string& file,
                                       int32_t width, int32_t height, int32_t mipLevels,
                                       uint32_t usage, int32_t format, int32_t pool,
                                       uint32_t filter, uint32_t mipFilter, uint32_t colorKey,
                                       D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                       std::unique_ptr<Direct3DTexture8>& texture) {
    // Cleared before any check, so that a success leaves no error from an earlier call.
    lastError_.clear();
    lastFailure_ = LoadFailure{};
    if (device == nullptr) {
        return Fail(D3DERR_INVALIDCALL,
                    {D3DERR_INVALIDCALL, LoadProblem::kOther, file, "no device", {}, {}});
    }
    // The filter is not set here: FindArgumentProblem writes it into the request while checking,
    // so it must run before the load. A refused side may already be in the request, but the load
    // is then never reached.
    image::TextureRequest request{
        .colorKey = colorKey, .width = WantedSide(width), .height = WantedSide(height)};
    if (const char* problem = FindArgumentProblem(width, height, mipLevels, usage, format, pool,
                                                  filter, mipFilter, palette, request.filter)) {
        return Fail(D3DERR_INVALIDCALL,
                    {D3DERR_INVALIDCALL, LoadProblem::kOther, file, problem, {}, {}});
    }
    image::TextureImage loaded;
    LoadFailure failure;
    const HRESULT result = image::LoadTextureImage(file, request, loaded, failure);
    if (Failed(result)) {
        return Fail(result, std::move(failure));
    }
    // These are the file's sides before scaling: a 100 by 60 picture is reported as 100 by 60 even
    // though its texture is 128 by 64.
    if (info != nullptr) {
        *info = D3DXIMAGE_INFO{static_cast<uint32_t>(loaded.fileWidth),
                               static_cast<uint32_t>(loaded.fileHeight), 1, 1, D3DFMT_A8R8G8B8};
    }
    // The picture is moved, not copied, into the texture. Assigning also destroys whatever texture
    // the caller's pointer held before, which a failed call leaves in place.
    texture = std::make_unique<Direct3DTexture8>(std::move(loaded.picture), D3DFMT_A8R8G8B8, pool);
    return D3D_OK;
}

} // namespace platform
