// The PNG header: the eight-byte signature, then chunks of length, type, data
// and CRC, the first being IHDR with the picture's size. Every chunk's CRC is
// checked here (the decoder only warns about a bad one in an ancillary chunk)
// and the walk must reach IEND (the decoder accepts a file cut just before
// it), so a cut or damaged file is refused with a clear reason before
// decoding.
#include <array>
#include <string>

#include "platform/image/header.h"

namespace platform::image {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kIhdrLength = 13;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

// The CRC-32 table of the PNG chunk checksum (polynomial 0xEDB88320).
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The CRC-32 of `data`.
uint32_t Crc32(std::span<const uint8_t> data) {
    uint32_t c = 0xFFFFFFFFu;
    for (const uint8_t byte : data) {
        c = kCrcTable[(c ^ byte) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// The chunk type at `at` as text, or its bytes in hex when not letters.
std::string ChunkName(const Bytes& bytes, size_t at) {
    std::string name;
    bool letters = true;
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t c = bytes.U8(at + i);
        letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        name += static_cast<char>(c);
    }
    return letters ? name : std::string("with a bad type");
}

// Walks every chunk after the signature: lengths inside the file, CRCs right,
// IHDR first, at least one IDAT, and IEND reached.
HRESULT WalkChunks(const Bytes& bytes, LoadFailure& failure) {
    size_t at = kSignature.size();
    bool sawData = false;
    for (bool first = true;; first = false) {
        if (!bytes.Has(at, 8)) {
            return RefuseDamaged(failure, "truncated PNG (no IEND chunk)");
        }
        const uint32_t length = bytes.Be32(at);
        const std::string name = ChunkName(bytes, at + 4);
        if (length > kMaxChunkLength || !bytes.Has(at + 8, size_t{length} + 4)) {
            return RefuseDamaged(failure,
                                 "truncated PNG chunk " + name + " at byte " + std::to_string(at));
        }
        if (first && name != "IHDR") {
            return RefuseDamaged(failure, "PNG does not start with an IHDR chunk");
        }
        if (Crc32(bytes.Slice(at + 4, size_t{length} + 4)) != bytes.Be32(at + 8 + length)) {
            return RefuseDamaged(failure, "PNG chunk " + name + " at byte " + std::to_string(at) +
                                              " has a bad CRC");
        }
        if (name == "IEND") {
            break;
        }
        sawData = sawData || name == "IDAT";
        at += size_t{length} + 12;
    }
    if (!sawData) {
        return RefuseDamaged(failure, "PNG has no image data (no IDAT chunk)");
    }
    return S_OK;
}

} // namespace

// Reads and checks a PNG signature, IHDR and chunk stream.
HRESULT ReadPngHeader(const Bytes& bytes, Header& header, LoadFailure& failure) {
    if (!bytes.Has(0, kSignature.size())) {
        return RefuseDamaged(failure, "truncated PNG signature");
    }
    for (size_t i = 0; i < kSignature.size(); ++i) {
        if (bytes.U8(i) != kSignature[i]) {
            return RefuseDamaged(failure, "damaged PNG signature");
        }
    }
    const size_t ihdr = kSignature.size();
    if (!bytes.Has(ihdr, 16)) { // length, type, width, height
        return RefuseDamaged(failure, "truncated PNG header");
    }
    if (bytes.Be32(ihdr) != kIhdrLength || ChunkName(bytes, ihdr + 4) != "IHDR") {
        return RefuseDamaged(failure, "PNG does not start with an IHDR chunk");
    }
    const int64_t width = bytes.Be32(ihdr + 8);
    const int64_t height = bytes.Be32(ihdr + 12);
    HRESULT result = CheckPictureSize(width, height, failure);
    if (Failed(result)) {
        return result;
    }
    result = WalkChunks(bytes, failure);
    if (Failed(result)) {
        return result;
    }
    header = Header{Format::Png, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return S_OK;
}

} // namespace platform::image
