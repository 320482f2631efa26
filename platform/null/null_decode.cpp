// The null backend's host decoder, which has no decoder at all: PNG, JPEG
// and TGA are refused as formats it does not read. DecodeImage
// (platform/image/decode_image.cpp) decodes BMP with the decoder of our own,
// plain C++ that runs the same on every host; a new backend starts with
// that, and a host decoder for the rest is its own to add here.
#include <string>

#include "platform/image/host_decoder.h"

namespace platform::image {

// Refuses every format that reaches the host.
HRESULT DecodeOnHost(std::span<const uint8_t> /*bytes*/, const Header& header, Image& /*out*/,
                     LoadFailure& failure) {
    const std::string name = FormatName(header.format);
    return RefuseFormat(failure, name, "BMP",
                        name + " decoding is not available (the null backend decodes BMP only)");
}

} // namespace platform::image
