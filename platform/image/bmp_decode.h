// A BMP decoder of our own, plain C++, for backends without the desktop's
// image library (the browser, the null backend). It gives the same texels and
// the same refusals as the desktop's decode followed by its conversion to
// A8R8G8B8:
//   - 1, 4 and 8 bits: palette colours, opaque (the palette's fourth byte is
//     not alpha); an index past the palette refuses the file;
//   - RLE8 and RLE4: runs land in a zero-filled picture of indices whose rows
//     are padded to four bytes; a run past a row's end goes on into the
//     padding and then into the row below, and anything past the picture is
//     dropped; a texel whose index is past the palette is transparent black;
//   - 16 and 32 bits: plain 16-bit is 5-5-5, plain 32-bit is opaque whatever
//     its spare byte; bit fields must name one of the layouts the desktop
//     knows, else the file is refused (a zero red mask means 5-6-5 and
//     X8R8G8B8, whatever the other masks say). An n-bit channel widens to 8
//     bits as floor(v * 255 / (2^n - 1)), except that 10 bits keep their top
//     8 and the green of R5G6B5 is 4v + v / 24; a layout without alpha is
//     opaque.
//
// Why a decoder of our own rather than the browser's (ImageDecoder or
// createImageBitmap): the texture loader is a blocking call that must give the
// desktop's texels exactly. The browser's decoder is asynchronous and reads
// BMP by its own rules: it shows pictures the desktop refuses (indices past
// the palette, bit-field layouts such as 4-4-4 or 10-10-10 without alpha) and
// gives run-length texels past the palette as opaque black, not transparent;
// and it keeps texels premultiplied by alpha, so any that is not opaque comes
// back rounded. This file is small, plain C++, runs the same on every backend
// and is checked texel for texel against the desktop's decoder.
#pragma once

#include <cstdint>
#include <span>

#include "platform/image/header.h"
#include "platform/image/image.h"
#include "platform/types.h"

namespace platform::image {

// Called by a backend's DecodeImage for a file that ReadHeader accepted as a
// BMP (`header` is what it read). Fills `out` on success; on failure leaves it
// untouched, returns D3DXERR_INVALIDDATA (kDamaged; E_OUTOFMEMORY and
// kOutOfMemory if the picture cannot be held) and says why in `failure`, as
// the desktop does.
HRESULT DecodeBmp(std::span<const uint8_t> data, const Header& header, Image& out,
                  LoadFailure& failure);

} // namespace platform::image
