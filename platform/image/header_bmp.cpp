// The BMP header: the 14-byte file header, then either the old 12-byte core
// header (16-bit sides, always bottom-up) or an info header of 40 bytes or
// more (32-bit signed sides; a negative height means the rows run top-down).
// Besides the size, this checks what the decoder needs to find in the file:
// a known depth and compression, the palette and every byte of the pixel
// rows, or for run-length pictures a run stream that reaches its end mark.
// The decoder itself refuses a cut file, but it would try to allocate an
// oversized picture whole, and it lets through a plane count other than 1
// and a top-down run-length picture, which no writer makes.
#include <string>

#include "platform/image/header.h"

namespace platform::image {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kCompressRgb = 0;
constexpr uint32_t kCompressRle8 = 1;
constexpr uint32_t kCompressRle4 = 2;
constexpr uint32_t kCompressBitfields = 3;

// What the info header says, with sides made positive.
struct BmpInfo {
    uint32_t infoSize = 0;
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint16_t planes = 0, bitCount = 0;
    uint32_t compression = kCompressRgb;
    uint32_t colorsUsed = 0;
    uint32_t dataOffset = 0;
};

// True for the info header sizes the decoder knows.
bool KnownInfoSize(uint32_t size) {
    return size == kCoreHeaderSize || size == 40 || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

// Reads the sides, which sit at the same offset in both header kinds.
HRESULT ReadSides(const Bytes& bytes, BmpInfo& info, LoadFailure& failure) {
    if (info.infoSize == kCoreHeaderSize) {
        if (!bytes.Has(18, 4)) {
            return RefuseDamaged(failure, "truncated BMP header");
        }
        info.width = bytes.Le16(18);
        info.height = bytes.Le16(20);
        return S_OK;
    }
    if (!bytes.Has(18, 8)) {
        return RefuseDamaged(failure, "truncated BMP header");
    }
    info.width = static_cast<int32_t>(bytes.Le32(18));
    info.height = static_cast<int32_t>(bytes.Le32(22));
    if (info.height < 0) {
        info.topDown = true;
        info.height = -info.height;
    }
    return S_OK;
}

// Reads the rest of the header once the whole of it is known to be there.
void ReadFields(const Bytes& bytes, BmpInfo& info) {
    info.dataOffset = bytes.Le32(10);
    if (info.infoSize == kCoreHeaderSize) {
        info.planes = bytes.Le16(22);
        info.bitCount = bytes.Le16(24);
        return;
    }
    info.planes = bytes.Le16(26);
    info.bitCount = bytes.Le16(28);
    info.compression = bytes.Le32(30);
    info.colorsUsed = bytes.Le32(46);
}

// Refuses depths and compressions the decoder cannot take.
HRESULT CheckEncoding(const BmpInfo& info, LoadFailure& failure) {
    if (info.planes != 1) {
        return RefuseDamaged(failure,
                             "BMP has " + std::to_string(info.planes) + " planes (must be 1)");
    }
    const uint16_t bits = info.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return RefuseDamaged(failure, "unsupported BMP depth of " + std::to_string(bits) + " bits");
    }
    const uint32_t c = info.compression;
    const bool fits = (c == kCompressRgb) || (c == kCompressRle8 && bits == 8) ||
                      (c == kCompressRle4 && bits == 4) ||
                      (c == kCompressBitfields && (bits == 16 || bits == 32));
    if (!fits) {
        return RefuseDamaged(failure, "unsupported BMP compression " + std::to_string(c) + " at " +
                                          std::to_string(bits) + " bits");
    }
    if (info.topDown && c != kCompressRgb && c != kCompressBitfields) {
        return RefuseDamaged(failure, "run-length BMP cannot be top-down");
    }
    return S_OK;
}

// Checks that the palette (pictures of 8 bits or fewer) lies inside the file.
HRESULT CheckPalette(const Bytes& bytes, const BmpInfo& info, LoadFailure& failure) {
    if (info.bitCount > 8) {
        return S_OK;
    }
    const uint32_t most = 1u << info.bitCount;
    if (info.colorsUsed > most) {
        return RefuseDamaged(failure, "BMP palette of " + std::to_string(info.colorsUsed) +
                                          " colours for a " + std::to_string(info.bitCount) +
                                          "-bit picture");
    }
    const size_t count = info.colorsUsed != 0 ? info.colorsUsed : most;
    const size_t entry = info.infoSize == kCoreHeaderSize ? 3 : 4;
    if (!bytes.Has(kFileHeaderSize + info.infoSize, count * entry)) {
        return RefuseDamaged(failure, "truncated BMP palette");
    }
    return S_OK;
}

// Checks that every padded row of an uncompressed picture is in the file.
HRESULT CheckRows(const Bytes& bytes, const BmpInfo& info, LoadFailure& failure) {
    const int64_t stride = (info.width * info.bitCount + 31) / 32 * 4;
    const int64_t needed = stride * info.height;
    if (!bytes.Has(info.dataOffset, static_cast<size_t>(needed))) {
        return RefuseDamaged(failure, "truncated BMP pixel data (" + std::to_string(needed) +
                                          " bytes needed from byte " +
                                          std::to_string(info.dataOffset) + ", file has " +
                                          std::to_string(bytes.size()) + ")");
    }
    return S_OK;
}

// Walks a run-length stream to its end-of-picture mark, which the decoder
// insists on, so that a cut stream is refused; the runs themselves (where
// they land) are left to the decoder.
HRESULT CheckRuns(const Bytes& bytes, const BmpInfo& info, LoadFailure& failure) {
    size_t at = info.dataOffset;
    for (;;) {
        if (!bytes.Has(at, 2)) {
            return RefuseDamaged(failure,
                                 "truncated BMP run-length data at byte " + std::to_string(at));
        }
        const uint8_t count = bytes.U8(at);
        const uint8_t code = bytes.U8(at + 1);
        at += 2;
        if (count != 0 || code == 0) {
            continue; // a run of `count` texels of one value, or the end of a row
        }
        if (code == 1) {
            return S_OK; // end of picture
        }
        if (code == 2) {
            at += 2; // a jump right and down, checked on the next pass
        } else {
            // `code` literal texels, padded to an even number of bytes
            size_t length = info.compression == kCompressRle8 ? code : (code + 1u) / 2;
            length += length & 1u;
            if (!bytes.Has(at, length)) {
                return RefuseDamaged(failure,
                                     "truncated BMP run-length data at byte " + std::to_string(at));
            }
            at += length;
        }
    }
}

} // namespace

// Reads and checks a BMP header, palette and pixel data layout.
HRESULT ReadBmpHeader(const Bytes& bytes, Header& header, LoadFailure& failure) {
    if (!bytes.Has(0, kFileHeaderSize + 4)) {
        return RefuseDamaged(failure, "truncated BMP header");
    }
    BmpInfo info;
    info.infoSize = bytes.Le32(kFileHeaderSize);
    if (!KnownInfoSize(info.infoSize)) {
        return RefuseDamaged(failure,
                             "unknown BMP info header size " + std::to_string(info.infoSize));
    }
    HRESULT result = ReadSides(bytes, info, failure);
    if (Failed(result)) {
        return result;
    }
    result = CheckPictureSize(info.width, info.height, failure);
    if (Failed(result)) {
        return result;
    }
    if (!bytes.Has(kFileHeaderSize, info.infoSize)) {
        return RefuseDamaged(failure, "truncated BMP header");
    }
    ReadFields(bytes, info);
    result = CheckEncoding(info, failure);
    if (Failed(result)) {
        return result;
    }
    result = CheckPalette(bytes, info, failure);
    if (Failed(result)) {
        return result;
    }
    if (info.dataOffset < kFileHeaderSize + info.infoSize || info.dataOffset >= bytes.size()) {
        return RefuseDamaged(failure, "BMP pixel data offset " + std::to_string(info.dataOffset) +
                                          " is outside the file of " +
                                          std::to_string(bytes.size()) + " bytes");
    }
    const bool runs = info.compression == kCompressRle8 || info.compression == kCompressRle4;
    result = runs ? CheckRuns(bytes, info, failure) : CheckRows(bytes, info, failure);
    if (Failed(result)) {
        return result;
    }
    // A plain 32-bit texel's fourth byte is unused; the decoder would take it for alpha.
    const bool opaque = info.bitCount == 32 && info.compression == kCompressRgb;
    header = Header{Format::Bmp, static_cast<int32_t>(info.width),
                    static_cast<int32_t>(info.height), opaque};
    return S_OK;
}

} // namespace platform::image
