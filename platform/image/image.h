// Pictures for textures: reading an image file, decoding it, keying out a
// colour and resampling it to the size a texture needs.
//
// The texture loader of the graphics API calls LoadTextureImage once per
// texture, at set-up; the fuzzer calls MakeTextureImage, the same sequence on
// bytes in memory; nothing here runs per frame. Reading the file and decoding
// it are the backend's (platform/system/read_file.h and decode_image.h).
// Failures return a negative result code and fill in a LoadFailure with the
// kind of fault and a plain sentence saying what was wrong; the output
// picture is left untouched on failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/system/decode_image.h"
#include "platform/system/load_failure.h"
#include "platform/types.h"

namespace platform::image {

// The picture type is the contract's, which every decoder fills.
using platform::Image;

// The device's largest texture side; larger pictures are refused.
constexpr int32_t kMaxTextureSize = 4096;

// The largest image file read. It admits an uncompressed 32-bit picture of
// kMaxTextureSize x kMaxTextureSize (64 MiB) with ample room for headers.
constexpr int64_t kMaxFileSize = int64_t{80} * 1024 * 1024;

// How a picture is scaled to a texture's size.
enum class ScaleFilter {
    None,   // copy to the top-left; the rest transparent black
    Point,  // nearest texel
    Linear, // bilinear between texel centres
};

// What a texture is made with: the scaling filter, the colour key, and the
// sides wanted (0 takes the picture's own); each side is then rounded up to a
// power of two.
struct TextureRequest {
    ScaleFilter filter = ScaleFilter::Point;
    uint32_t colorKey = 0; // texels equal to it become transparent black; 0 keys nothing
    int32_t width = 0;
    int32_t height = 0;
};

// A texture's picture and the size of the picture the file held.
struct TextureImage {
    Image picture;
    int32_t fileWidth = 0, fileHeight = 0;
};

// Called by the graphics API's create-from-file call, once per texture. Reads
// the whole file at `path` (a regular file of at most kMaxFileSize bytes) and
// makes its texture with MakeTextureImage. On failure `failure` names the
// file (its FullPath) and says why and what kind of fault it was; the code
// returned is E_FILENOTFOUND, E_ACCESSDENIED, E_TOOMANYOPENFILES,
// E_OUTOFMEMORY, D3DXERR_INVALIDDATA, E_INVALIDARG (an unusable path), E_FAIL
// (a failed read), D3DERR_NOTAVAILABLE (a format the backend cannot decode)
// or D3DERR_INVALIDCALL (a side that cannot be a texture's).
HRESULT LoadTextureImage(const std::string& path, const TextureRequest& request, TextureImage& out,
                         LoadFailure& failure);

// Called by LoadTextureImage on the file's bytes: the one way a texture is
// made. DecodeImage, then ApplyColorKey with the request's key, then
// ResampleImage to the wanted sides rounded up to powers of two. On failure
// `failure` says what was wrong (its path is left alone) and `out` is left
// untouched.
HRESULT MakeTextureImage(std::span<const uint8_t> bytes, const TextureRequest& request,
                         TextureImage& out, LoadFailure& failure);

// Called by MakeTextureImage after keying. Scales `source` to width x height
// (1 to kMaxTextureSize each; other sides are refused with
// D3DERR_INVALIDCALL, kind kOther) with `filter`. `out` may be `source`.
HRESULT ResampleImage(const Image& source, int32_t width, int32_t height, ScaleFilter filter,
                      Image& out, LoadFailure& failure);

// Called by MakeTextureImage before resampling. Texels equal to `key` (all
// 32 bits) become transparent black 0x00000000. A key of 0 keys nothing.
void ApplyColorKey(Image& image, uint32_t key);

// The smallest power of two not below `value`: 1 for values below 2, 0 for
// values above 2^30 (no such power fits in 32 bits).
int32_t NextPowerOfTwo(int32_t value);

} // namespace platform::image
