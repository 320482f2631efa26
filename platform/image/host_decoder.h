// The host's part of decoding a picture, for the backends that decode BMP
// with the decoder of our own: the browser, Windows and the null backend.
// Their DecodeImage is written once (decode_image.cpp): it checks the header,
// decodes a BMP itself and hands a PNG, JPEG or TGA file to the backend's
// DecodeOnHost. The desktop decodes every format, BMP too, with its image
// library, which the decoder of our own is checked against; it keeps a
// DecodeImage of its own (platform/sdl/sdl_decode.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "platform/image/header.h"
#include "platform/system/decode_image.h"
#include "platform/system/load_failure.h"
#include "platform/types.h"

namespace platform::image {

// Called by DecodeImage, on the thread it runs on, for a file whose header
// passed and is not a BMP. Decodes it with the host's decoder into `out`,
// which must come out with the header's size (CheckDecodedSize), or refuses
// it with its kind in `failure`, leaving `out` untouched: a format the host
// has no decoder for with D3DERR_NOTAVAILABLE, kind kFormatNotRead
// (RefuseFormat).
HRESULT DecodeOnHost(std::span<const uint8_t> bytes, const Header& header, Image& out,
                     LoadFailure& failure);

} // namespace platform::image
