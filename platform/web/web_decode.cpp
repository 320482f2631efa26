// Decoding a picture in the browser, after the same header checks as on the
// desktop: BMP with our own decoder (the desktop's texels and refusals
// exactly, see platform/image/bmp_decode.h), PNG and JPEG with the browser's
// (web/image.js, opaque pictures only, since it rounds see-through texels).
// TGA has no decoder here and is refused as not available.
#include <climits>
#include <new>
#include <string>

#include "platform/image/bmp_decode.h"
#include "platform/image/header.h"
#include "platform/image/image.h"
#include "platform/web/page_calls.h"

namespace platform::image {

namespace {

constexpr int32_t kMaxReasonBytes = 1024;

// The page's words for the failed decode.
std::string PageReason() {
    std::string reason(kMaxReasonBytes, '\0');
    stickgame_web_reason(reason.data(), kMaxReasonBytes);
    reason.resize(reason.find('\0'));
    return reason;
}

// PNG or JPEG through the browser, which must give the header's size.
HRESULT DecodeInPage(std::span<const uint8_t> bytes, const Header& header, Image& out,
                     std::string& reason) {
    const char* type = header.format == Format::Png ? "image/png" : "image/jpeg";
    int32_t width = 0;
    int32_t height = 0;
    if (stickgame_web_decode(bytes.data(), static_cast<int32_t>(bytes.size()), type, &width,
                             &height) == 0) {
        reason = PageReason();
        return D3DXERR_INVALIDDATA;
    }
    if (width != header.width || height != header.height) {
        PageReason(); // lets the page drop the texels
        reason = std::string(FormatName(header.format)) + " decoder gave " + std::to_string(width) +
                 " x " + std::to_string(height) + " for a header of " +
                 std::to_string(header.width) + " x " + std::to_string(header.height);
        return D3DXERR_INVALIDDATA;
    }
    Image image;
    try {
        image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        PageReason();
        reason = "out of memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                 " picture";
        return E_OUTOFMEMORY;
    }
    stickgame_web_decode_copy(image.pixels.data());
    image.width = width;
    image.height = height;
    out = std::move(image);
    return S_OK;
}

} // namespace

// Checks the header, then decodes with the decoder of its format.
HRESULT DecodeImage(std::span<const uint8_t> bytes, Image& out, std::string& reason) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        reason = "too large to decode (" + std::to_string(bytes.size()) + " bytes)";
        return E_OUTOFMEMORY;
    }
    Header header;
    const HRESULT result = ReadHeader(bytes, header, reason);
    if (Failed(result)) {
        return result;
    }
    switch (header.format) {
    case Format::Bmp:
        return DecodeBmp(bytes, header, out, reason);
    case Format::Png:
    case Format::Jpeg:
        return DecodeInPage(bytes, header, out, reason);
    case Format::Tga:
        break;
    }
    reason = std::string(FormatName(header.format)) +
             " decoding is not available (the browser version decodes BMP, PNG and JPEG)";
    return D3DERR_NOTAVAILABLE;
}

} // namespace platform::image
