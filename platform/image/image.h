// Pictures for textures: reading an image file, decoding it, keying out a
// colour and resampling it to the size a texture needs.
//
// The texture loader of the graphics API calls LoadTextureImage once per
// texture, at set-up; nothing here runs per frame. Every call is safe from any
// thread. Failures return a negative result code and a plain sentence saying
// what was wrong; the output picture is left untouched on failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::image {

// A picture in memory: width x height texels of A8R8G8B8 (0xAARRGGBB), rows
// top-down, no padding between rows.
struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The device's largest texture side; larger pictures are refused.
constexpr int32_t kMaxTextureSize = 4096;

// The largest image file read. It admits an uncompressed 32-bit picture of
// kMaxTextureSize x kMaxTextureSize (64 MiB) with ample room for headers.
constexpr int64_t kMaxFileSize = int64_t{80} * 1024 * 1024;

// Filters of the texture loader, with the old API's values.
constexpr uint32_t kFilterNone = 1;   // copy to the top-left; the rest transparent black
constexpr uint32_t kFilterPoint = 2;  // nearest texel
constexpr uint32_t kFilterLinear = 3; // bilinear between texel centres

// Called by the texture loader. Reads the whole file at `path` (a regular file
// of at most kMaxFileSize bytes) and decodes it with DecodeImage. On failure
// `message` is "<full path>: <reason>" and the code says what kind of failure:
// E_FILENOTFOUND, E_ACCESSDENIED, E_TOOMANYOPENFILES, E_OUTOFMEMORY,
// D3DXERR_INVALIDDATA, E_INVALIDARG (an unusable path) or E_FAIL (a failed
// read). ProblemOf (problem.h) sorts them into kinds for a report.
HRESULT LoadImageFile(const std::string& path, Image& out, std::string& message);

// Called by LoadImageFile, and by anything that holds an image in memory.
// Recognises BMP, PNG, JPEG and TGA from the bytes themselves, checks the
// picture's size in its header (1 to kMaxTextureSize each way) and its layout,
// then decodes it. On failure `reason` names what was wrong (no path).
HRESULT DecodeImage(std::span<const uint8_t> bytes, Image& out, std::string& reason);

// Called by the texture loader after keying. Scales `source` to width x
// height (1 to kMaxTextureSize each) with one of the filters above; any other
// filter value is refused with D3DERR_INVALIDCALL. `out` may be `source`.
HRESULT ResampleImage(const Image& source, int32_t width, int32_t height, uint32_t filter,
                      Image& out, std::string& reason);

// Called by the texture loader before resampling. Texels equal to `key` (all
// 32 bits) become transparent black 0x00000000. A key of 0 keys nothing.
void ApplyColorKey(Image& image, uint32_t key);

// The smallest power of two not below `value`: 1 for values below 2, 0 for
// values above 2^30 (no such power fits in 32 bits).
int32_t NextPowerOfTwo(int32_t value);

// Called by the texture loader's create-from-file call: LoadImageFile, then
// ApplyColorKey with `colorKey`, then ResampleImage to the next powers of two
// with `filter`. Failures as LoadImageFile, "<full path>: <reason>".
HRESULT LoadTextureImage(const std::string& path, uint32_t filter, uint32_t colorKey, Image& out,
                         std::string& message);

} // namespace platform::image
