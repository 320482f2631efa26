// Recognising an image file and checking its header before any decoder sees
// it. Each format's reader finds the picture's size in the format's own header
// and refuses a zero or oversized picture first, then walks enough of the file
// to refuse one that is cut short or malformed in ways the decoder would let
// through. Only a file that passes here is handed to the decoder.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/image/bytes.h"
#include "platform/types.h"

namespace platform::image {

enum class Format { Bmp, Png, Jpeg, Tga };

// What the header says about the picture.
struct Header {
    Format format = Format::Bmp;
    int32_t width = 0;
    int32_t height = 0;
    bool opaque = false; // the stored alpha is padding: every texel is opaque
};

// The format's short name for messages: "BMP", "PNG", "JPEG", "TGA".
const char* FormatName(Format format);

// Called by DecodeImage. Recognises the format from the first bytes and reads
// and checks its header. D3DXERR_INVALIDDATA with `reason` on failure.
HRESULT ReadHeader(std::span<const uint8_t> data, Header& header, std::string& reason);

// Called by each format's reader once it knows the size: S_OK for a picture of
// 1 to kMaxTextureSize texels each way, else D3DXERR_INVALIDDATA with `reason`.
HRESULT CheckPictureSize(int64_t width, int64_t height, std::string& reason);

// The readers of each format, called by ReadHeader once the first bytes match
// (TGA, which has no signature, when its header fields are plausible).
bool LooksLikeTga(const Bytes& bytes);
HRESULT ReadBmpHeader(const Bytes& bytes, Header& header, std::string& reason);
HRESULT ReadPngHeader(const Bytes& bytes, Header& header, std::string& reason);
HRESULT ReadJpegHeader(const Bytes& bytes, Header& header, std::string& reason);
HRESULT ReadTgaHeader(const Bytes& bytes, Header& header, std::string& reason);

} // namespace platform::image
