// Recognising the format from the first bytes, whatever the file is called.
#include "platform/image/header.h"

#include <array>
#include <string>

#include "platform/image/image.h"

namespace platform::image {

namespace {

constexpr std::array<uint8_t, 4> kPngStart = {0x89, 'P', 'N', 'G'};

// True when `bytes` starts with `magic`.
template <size_t N> bool StartsWith(const Bytes& bytes, const std::array<uint8_t, N>& magic) {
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
    return "unknown";
}

// Refuses an empty side or one larger than the device's largest texture.
HRESULT CheckPictureSize(int64_t width, int64_t height, std::string& reason) {
    if (width == 0) {
        reason = "picture has zero width";
        return D3DXERR_INVALIDDATA;
    }
    if (height == 0) {
        reason = "picture has zero height";
        return D3DXERR_INVALIDDATA;
    }
    if (width < 0 || height < 0) {
        reason = "picture has a negative size";
        return D3DXERR_INVALIDDATA;
    }
    if (width > kMaxTextureSize || height > kMaxTextureSize) {
        reason = std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
                 std::to_string(kMaxTextureSize) + " x " + std::to_string(kMaxTextureSize);
        return D3DXERR_INVALIDDATA;
    }
    return S_OK;
}

// Picks the reader from the first bytes and runs it.
HRESULT ReadHeader(std::span<const uint8_t> data, Header& header, std::string& reason) {
    const Bytes bytes(data);
    if (bytes.size() == 0) {
        reason = "empty file";
        return D3DXERR_INVALIDDATA;
    }
    if (StartsWith(bytes, std::array<uint8_t, 2>{'B', 'M'})) {
        return ReadBmpHeader(bytes, header, reason);
    }
    if (StartsWith(bytes, kPngStart)) {
        return ReadPngHeader(bytes, header, reason);
    }
    if (StartsWith(bytes, std::array<uint8_t, 3>{0xFF, 0xD8, 0xFF})) {
        return ReadJpegHeader(bytes, header, reason);
    }
    if (LooksLikeTga(bytes)) {
        return ReadTgaHeader(bytes, header, reason);
    }
    reason = "not an image (unknown format)";
    return D3DXERR_INVALIDDATA;
}

} // namespace platform::image
