// D3DX8: the utility library's texture loader. CreateTextureFromFileEx reads
// an image file (BMP, PNG, JPEG or TGA, told apart by its content, not its
// name), keys out a colour, scales it to powers of two and makes a
// one-level A8R8G8B8 texture.
//
// Called by the program's set-up, once. On failure the call returns a
// negative code, LastError() says what went wrong, naming the file
// ("/opt/stickgame/stick.bmp: file not found"), and LastFailure() holds the
// failure as the loader made it, with its kind of fault as a value.
#pragma once

#include "platform/system/load_failure.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Direct3DDevice8;
class Direct3DTexture8;

// What the loader found in the file.
struct D3DXIMAGE_INFO {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Depth = 0;
    uint32_t MipLevels = 0;
    int32_t Format = 0;
};

// A palette entry; the loader makes no palettised textures, so none is filled.
struct PALETTEENTRY {
    uint8_t peRed, peGreen, peBlue, peFlags;
};

class D3DX8 {
  public:
    // Loads `file` into a texture for `device`. Width and height D3DX_DEFAULT
    // (or 0) take the file's size; either way the sides are rounded up to
    // powers of two. One mip level, usage 0, format D3DFMT_UNKNOWN or
    // D3DFMT_A8R8G8B8 (both give A8R8G8B8), any pool. `filter` scales the
    // picture (none, point or linear); `mipFilter` is checked but with one
    // level it changes nothing. Texels equal to `colorKey` become transparent
    // black. `info`, when given, receives the file's own size.
    HRESULT CreateTextureFromFileEx(Direct3DDevice8* device, const std::string& file, int32_t width,
                                    int32_t height, int32_t mipLevels, uint32_t usage,
                                    int32_t format, int32_t pool, uint32_t filter,
                                    uint32_t mipFilter, uint32_t colorKey, D3DXIMAGE_INFO* info,
                                    PALETTEENTRY* palette,
                                    std::unique_ptr<Direct3DTexture8>& texture);

    // What the last failing call went wrong on; empty after a success.
    const std::string& LastError() const { return lastError_; }
    // The last failing call's failure: its code, kind, file and reason (code
    // S_OK after a success). A refused argument is of kind kOther.
    const LoadFailure& LastFailure() const { return lastFailure_; }

  private:
    HRESULT Fail(HRESULT result, LoadFailure failure);

    std::string lastError_;
    LoadFailure lastFailure_;
};

} // namespace platform
