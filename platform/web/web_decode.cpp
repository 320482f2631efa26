// The browser's host decoder. DecodeImage (platform/image/decode_image.cpp)
// makes the same header checks as on the desktop and decodes BMP with our own
// decoder (the desktop's texels and refusals exactly, see
// platform/image/bmp_decode.h); PNG and JPEG come here, to the browser's
// (web/image.js, opaque pictures only, since it rounds see-through texels).
// TGA has no decoder here and is refused as not available. The page says
// what kind of refusal it met as a number; its words go only into the reason.
#include <new>
#include <string>

#include "platform/image/host_decoder.h"
#include "platform/web/page_calls.h"
#include "platform/web/task_time.h"

namespace platform {

namespace {

using image::Format;
using image::FormatName;

constexpr int32_t kMaxReasonBytes = 1024;

// The page's words for the failed decode.
std::string PageReason() {
    std::string reason(kMaxReasonBytes, '\0');
    stickgame_web_reason(reason.data(), kMaxReasonBytes);
    reason.resize(reason.find('\0'));
    return reason;
}

// The failure for a refusal of the page's decoder, of kind `refusal` (one of
// the stickgame_web_decode results below 0). Each is taken as a picture the
// decoder cannot take, as the desktop reports one its decoder refuses.
HRESULT PageRefusal(int refusal, LoadFailure& failure) {
    switch (refusal) {
    case kWebDecodeUnavailable:
    case kWebDecodeUndecodable:
    case kWebDecodeInexact:
        return image::RefuseDamaged(failure, PageReason());
    default:
        return FailLoad(failure, E_FAIL, LoadProblem::kOther,
                        "the page's decoder gave the unknown result " + std::to_string(refusal) +
                            " (" + PageReason() + ")");
    }
}

// PNG or JPEG through the browser, which must give the header's size.
HRESULT DecodeInPage(std::span<const uint8_t> bytes, const image::Header& header, Image& out,
                     LoadFailure& failure) {
    const char* type = header.format == Format::Png ? "image/png" : "image/jpeg";
    int32_t width = 0;
    int32_t height = 0;
    const int decoded = stickgame_web_decode(bytes.data(), static_cast<int32_t>(bytes.size()), type,
                                             &width, &height);
    task_time::Forget();
    if (decoded != 1) {
        return PageRefusal(decoded, failure);
    }
    const HRESULT sized = image::CheckDecodedSize(header, width, height, failure);
    if (Failed(sized)) {
        PageReason(); // lets the page drop the texels
        return sized;
    }
    Image image;
    try {
        image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        PageReason();
        return FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kOutOfMemory,
                        "out of memory for a " + std::to_string(width) + " x " +
                            std::to_string(height) + " picture");
    }
    stickgame_web_decode_copy(image.pixels.data());
    image.width = width;
    image.height = height;
    out = std::move(image);
    return S_OK;
}

} // namespace

// PNG and JPEG in the page; TGA refused.
HRESULT image::DecodeOnHost(std::span<const uint8_t> bytes, const Header& header, Image& out,
                            LoadFailure& failure) {
    if (header.format == Format::Png || header.format == Format::Jpeg) {
        return DecodeInPage(bytes, header, out, failure);
    }
    const std::string name = FormatName(header.format);
    return RefuseFormat(failure, name, "BMP, PNG or JPEG",
                        name + " decoding is not available (the browser version decodes BMP, PNG "
                               "and JPEG)");
}

} // namespace platform
