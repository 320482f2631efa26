// DecodeImage for the backends that decode BMP with the decoder of our own:
// the header checks, then BMP here and every other format on the host.
#include <cstdint>
#include <span>

#include "platform/image/bmp_decode.h"
#include "platform/image/header.h"
#include "platform/image/host_decoder.h"
#include "platform/system/decode_image.h"

namespace platform {

// Checks the header, then decodes a BMP or hands the file to the host.
HRESULT DecodeImage(std::span<const uint8_t> bytes, Image& out, LoadFailure& failure) {
    image::Header header;
    const HRESULT result = image::ReadHeader(bytes, header, failure);
    if (Failed(result)) {
        return result;
    }
    if (header.format == image::Format::Bmp) {
        return image::DecodeBmp(bytes, header, out, failure);
    }
    return image::DecodeOnHost(bytes, header, out, failure);
}

} // namespace platform
