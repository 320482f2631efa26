// Decoding a picture file held in memory. The desktop supplies it with its
// image library's decoders (platform/sdl/). The browser, Windows and the null
// backend share one (platform/image/decode_image.cpp) that decodes BMP with
// the decoder of our own and hands the rest to the backend's host decoder
// (platform/image/host_decoder.h): the page's for PNG and JPEG
// (platform/web/), WIC's for PNG and JPEG (platform/win32/), none at all
// (platform/null/); TGA is refused by all three. Every one of them first has
// the file's header checked (platform/image/header.h), so no decoder sees a
// file whose size or layout the checks refuse.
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
// backend cannot decode is refused with D3DERR_NOTAVAILABLE, kind
// kFormatNotRead (RefuseFormat; kOther where a decoder it has would not start).
HRESULT DecodeImage(std::span<const uint8_t> bytes, Image& out, LoadFailure& failure);

} // namespace platform
