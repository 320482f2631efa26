// The TGA header: 18 bytes of fields with no signature, then an optional
// identification text, an optional colour map and the pixels, raw or in
// run-length packets. With no signature to go by, a file is taken for a TGA
// only when every header field holds a value a real TGA writer uses; the walk
// then checks that the colour map and every pixel (or every packet) is there:
// the decoder reads a cut TGA without complaint and makes up the missing
// texels. It does not take rows stored right to left, so those are refused
// here by name.
#include <string>

#include "platform/image/header.h"

namespace platform::image {

namespace {

constexpr size_t kHeaderSize = 18;

// The header's fields, by their offsets.
struct TgaHeader {
    uint8_t idLength, mapType, imageType;
    uint16_t mapLength;
    uint8_t mapBits;
    uint16_t width, height;
    uint8_t depth, descriptor;
};

// Reads the fixed header (18 bytes known to be there).
TgaHeader ReadFields(const Bytes& bytes) {
    return TgaHeader{bytes.U8(0),    bytes.U8(1),    bytes.U8(2),  bytes.Le16(5), bytes.U8(7),
                     bytes.Le16(12), bytes.Le16(14), bytes.U8(16), bytes.U8(17)};
}

// True for colour-mapped (1, 9), true-colour (2, 10) and grey (3, 11) types.
bool KnownType(uint8_t type) {
    return (type >= 1 && type <= 3) || (type >= 9 && type <= 11);
}

// True when the depth and colour map suit the image type.
bool FitsType(const TgaHeader& h) {
    const uint8_t kind = h.imageType & 7u;
    if (kind == 1) {
        const bool mapBits =
            h.mapBits == 15 || h.mapBits == 16 || h.mapBits == 24 || h.mapBits == 32;
        return h.mapType == 1 && h.mapLength > 0 && mapBits && h.depth == 8;
    }
    if (h.mapType != 0 || h.mapLength != 0) {
        return false;
    }
    if (kind == 2) {
        return h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32;
    }
    return h.depth == 8; // grey
}

// Walks run-length packets from `at` until they cover `texels` texels.
HRESULT CheckPackets(const Bytes& bytes, size_t at, int64_t texels, size_t texelSize,
                     LoadFailure& failure) {
    while (texels > 0) {
        if (!bytes.Has(at, 1)) {
            return RefuseDamaged(failure,
                                 "truncated TGA run-length data at byte " + std::to_string(at));
        }
        const uint8_t packet = bytes.U8(at);
        const size_t count = (packet & 0x7Fu) + 1u;
        const size_t length = (packet & 0x80u) != 0 ? texelSize : count * texelSize;
        if (!bytes.Has(at + 1, length)) {
            return RefuseDamaged(failure,
                                 "truncated TGA run-length data at byte " + std::to_string(at));
        }
        at += 1 + length;
        texels -= static_cast<int64_t>(count);
    }
    return S_OK;
}

} // namespace

// True when the first 18 bytes are a plausible TGA header.
bool LooksLikeTga(const Bytes& bytes) {
    if (!bytes.Has(0, kHeaderSize)) {
        return false;
    }
    const TgaHeader h = ReadFields(bytes);
    const bool attributesFit = (h.descriptor & 0x0Fu) <= 8;
    const bool noInterleave = (h.descriptor & 0xC0u) == 0;
    return h.mapType <= 1 && KnownType(h.imageType) && FitsType(h) && attributesFit && noInterleave;
}

// Reads a TGA's size and checks that its colour map and pixels are all there.
HRESULT ReadTgaHeader(const Bytes& bytes, Header& header, LoadFailure& failure) {
    const TgaHeader h = ReadFields(bytes);
    const HRESULT result = CheckPictureSize(h.width, h.height, failure);
    if (Failed(result)) {
        return result;
    }
    if ((h.descriptor & 0x10u) != 0) {
        return RefuseDamaged(failure, "TGA with rows stored right to left is not supported");
    }
    const size_t mapSize = size_t{h.mapLength} * ((h.mapBits + 7u) / 8u);
    const size_t start = kHeaderSize + h.idLength + mapSize;
    if (!bytes.Has(0, start)) {
        return RefuseDamaged(failure, "truncated TGA colour map");
    }
    const size_t texelSize = (h.depth + 7u) / 8u;
    const int64_t texels = int64_t{h.width} * h.height;
    if ((h.imageType & 8u) != 0) {
        const HRESULT packets = CheckPackets(bytes, start, texels, texelSize, failure);
        if (Failed(packets)) {
            return packets;
        }
    } else if (!bytes.Has(start, static_cast<size_t>(texels) * texelSize)) {
        return RefuseDamaged(failure, "truncated TGA pixel data (" +
                                          std::to_string(static_cast<size_t>(texels) * texelSize) +
                                          " bytes needed from byte " + std::to_string(start) +
                                          ", file has " + std::to_string(bytes.size()) + ")");
    }
    header = Header{Format::Tga, h.width, h.height};
    return S_OK;
}

} // namespace platform::image
