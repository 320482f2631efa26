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
#include "platform/system/load_failure.h"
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

// Called first by every backend's DecodeImage. Recognises the format from the
// first bytes and reads and checks its header. On failure fills in `failure`:
// an empty file or one in no known format is kNotAnImage, a picture larger
// than a texture kTooLarge (E_OUTOFMEMORY for a file too large for any decoder
// to take whole), anything else kDamaged, all with D3DXERR_INVALIDDATA.
HRESULT ReadHeader(std::span<const uint8_t> data, Header& header, LoadFailure& failure);

// Called by each format's reader once it knows the size: S_OK for a picture of
// 1 to kMaxTextureSize texels each way, else D3DXERR_INVALIDDATA with the
// kind (kTooLarge, or kDamaged for an empty or negative side) in `failure`.
HRESULT CheckPictureSize(int64_t width, int64_t height, LoadFailure& failure);

// Called by a host's decoder once it has decoded the picture: S_OK when it
// is `width` x `height` as the header said, else D3DXERR_INVALIDDATA, kDamaged.
HRESULT CheckDecodedSize(const Header& header, int64_t width, int64_t height, LoadFailure& failure);

// Called by the readers and decoders for a file that is cut short or
// inconsistent: fills in `failure` as kDamaged and returns D3DXERR_INVALIDDATA.
HRESULT RefuseDamaged(LoadFailure& failure, std::string reason);

// The readers of each format, called by ReadHeader once the first bytes match
// (TGA, which has no signature, when its header fields are plausible).
bool LooksLikeTga(const Bytes& bytes);
HRESULT ReadBmpHeader(const Bytes& bytes, Header& header, LoadFailure& failure);
HRESULT ReadPngHeader(const Bytes& bytes, Header& header, LoadFailure& failure);
HRESULT ReadJpegHeader(const Bytes& bytes, Header& header, LoadFailure& failure);
HRESULT ReadTgaHeader(const Bytes& bytes, Header& header, LoadFailure& failure);

} // namespace platform::image
