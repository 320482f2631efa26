// Recognising the format from the first bytes, whatever the file is called.
#include "platform/image/header.h"

#include <array>
#include <climits>
#include <string>
#include <utility>

#include "platform/image/image.h"

namespace platform::image {

namespace {

// Only the first half of the eight-byte signature. A file that matches here but is wrong in the
// last four bytes still goes to ReadPngHeader, which compares all eight and calls it a damaged
// PNG, not an unknown format.
constexpr std::array<uint8_t, 4> kPngStart = {0x89, 'P', 'N', 'G'};

// True when `bytes` starts with `magic`.
template <size_t N> bool StartsWith(const Bytes& bytes, const std::array<uint8_t, N>& magic) {
    // Keeps every U8 below inside the data; a file shorter than the magic is simply no match, and
    // the next format is tried.
    if (!bytes.Has(0, N)) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (bytes.U8(i) != magic[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// The format's short name for messages.
const char* FormatName(Format format) {
    switch (format) {
    case Format::Bmp:
        return "BMP";
    case Format::Png:
        return "PNG";
    case Format::Jpeg:
        return "JPEG";
    case Format::Tga:
        return "TGA";
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler can warn
    // when a new format lacks a case.
    return "unknown";
}

// Marks the failure as a damaged file.
HRESULT RefuseDamaged(LoadFailure& failure, std::string reason) {
    return FailLoad(failure, D3DXERR_INVALIDDATA, LoadProblem::kDamaged, std::move(reason));
}

// Refuses an empty side or one larger than the device's largest texture.
HRESULT CheckPictureSize(int64_t width, int64_t height, LoadFailure& failure) {
    if (width == 0) {
        return RefuseDamaged(failure, "picture has zero width");
    }
    if (height == 0) {
        return RefuseDamaged(failure, "picture has zero height");
    }
    // The sides come in as 64-bit so that an unsigned 32-bit field keeps its value: a PNG width of
    // 0xFFFFFFFF arrives as 4294967295 and is refused below as too large, not here as -1.
    if (width < 0 || height < 0) {
        return RefuseDamaged(failure, "picture has a negative size");
    }
    if (width > kMaxTextureSize || height > kMaxTextureSize) {
        return FailLoad(failure, D3DXERR_INVALIDDATA, LoadProblem::kTooLarge,
                        std::to_string(width) + " x " + std::to_string(height) +
                            " is larger than " + std::to_string(kMaxTextureSize) + " x " +
                            std::to_string(kMaxTextureSize));
    }
    return S_OK;
}

// Refuses a decoded picture whose size is not the header's.
HRESULT CheckDecodedSize(const Header& header, int64_t width, int64_t height,
                         LoadFailure& failure) {
    if (width == header.width && height == header.height) {
        return S_OK;
    }
    return RefuseDamaged(failure, std::string(FormatName(header.format)) + " decoder gave " +
                                      std::to_string(width) + " x " + std::to_string(height) +
                                      " for a header of " + std::to_string(header.width) + " x " +
                                      std::to_string(header.height));
}

// Picks the reader from the first bytes and runs it.
HRESULT ReadHeader(std::span<const uint8_t> data, Header& header, LoadFailure& failure) {
    // Tested on the raw span before anything is parsed: 2147483647 bytes pass, one more is
    // refused.
    if (data.size() > static_cast<size_t>(INT_MAX)) {
        return FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kTooLarge,
                        "too large to decode (" + std::to_string(data.size()) + " bytes)");
    }
    const Bytes bytes(data);
    if (bytes.size() == 0) {
        return FailLoad(failure, D3DXERR_INVALIDDATA, LoadProblem::kNotAnImage, "empty file");
    }
    if (StartsWith(bytes, std::array<uint8_t, 2>{'B', 'M'})) {
        return ReadBmpHeader(bytes, header, failure);
    }
    if (StartsWith(bytes, kPngStart)) {
        return ReadPngHeader(bytes, header, failure);
    }
    // FF D8 is the start-of-image mark and the third byte the FF that opens the next mark, so
    // ReadJpegHeader begins its walk at byte 2.
    if (StartsWith(bytes, std::array<uint8_t, 3>{0xFF, 0xD8, 0xFF})) {
        return ReadJpegHeader(bytes, header, failure);
    }
    // Tried last because TGA has no signature: its test only judges whether header fields are
    // plausible, so the formats with fixed first bytes must get their chance before it.
    if (LooksLikeTga(bytes)) {
        return ReadTgaHeader(bytes, header, failure);
    }
    return FailLoad(failure, D3DXERR_INVALIDDATA, LoadProblem::kNotAnImage,
                    "not an image (unknown format)");
}

} // namespace platform::image
