// Decoding a picture file held in memory. Each backend supplies it: the
// desktop with its image library's decoders (platform/sdl/), the browser with
// the BMP decoder of our own and the page's for PNG and JPEG (platform/web/),
// the null backend with the decoder of our own, BMP only (platform/null/),
// Windows with the decoder of our own and WIC for PNG and JPEG, TGA refused
// (platform/win32/). Every one of them first has the file's header checked
// (platform/image/header.h), so no decoder sees a file whose size or layout
// the checks refuse.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/system/load_failure.h"
#include "platform/types.h"

namespace platform {

// A picture in memory: width x height texels of A8R8G8B8 (0xAARRGGBB), rows
// top-down, no padding between rows.
struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Called by the texture loader once per texture, at set-up, on the main
// thread (the browser's suspends the program while the page decodes). Takes
// the whole file's bytes, recognises BMP, PNG, JPEG or TGA from them and
// decodes the picture into `out`. On failure leaves `out` untouched and fills
// in `failure` (not its path, which the bytes do not know); a format the
// backend cannot decode is refused with D3DERR_NOTAVAILABLE, kind kOther.
HRESULT DecodeImage(std::span<const uint8_t> bytes, Image& out, LoadFailure& failure);

} // namespace platform
