// The null backend's DecodeImage: the header checks, then the BMP decoder of
// our own, plain C++ that runs the same on every host. PNG, JPEG and TGA are
// refused as not available: a new backend starts with BMP, and a host
// decoder for the rest is its own to add.
#include <string>

#include "platform/image/bmp_decode.h"
#include "platform/image/header.h"
#include "platform/system/decode_image.h"

namespace platform {

// Checks the header, then decodes a BMP or refuses the format.
HRESULT DecodeImage(std::span<const uint8_t> bytes, Image& out, LoadFailure& failure) {
    image::Header header;
    const HRESULT result = image::ReadHeader(bytes, header, failure);
    if (Failed(result)) {
        return result;
    }
    if (header.format == image::Format::Bmp) {
        return image::DecodeBmp(bytes, header, out, failure);
    }
    return FailLoad(failure, D3DERR_NOTAVAILABLE, LoadProblem::kOther,
                    std::string(image::FormatName(header.format)) +
                        " decoding is not available (the null backend decodes BMP only)");
}

} // namespace platform
