// The JPEG header: after the start-of-image mark FF D8 comes a chain of
// segments, each a mark FF xx and, for most marks, a 16-bit length. The
// picture's size is in the first start-of-frame segment (SOF0 to SOF15 but for
// DHT, JPG and DAC). Each start-of-scan is followed by entropy-coded data, in
// which FF is always followed by 00 (a stuffed byte) or a restart mark.
//
// The decoder quietly pads a cut file with grey and reports success, so the
// walk here goes through every segment and scan and insists on reaching the
// end-of-image mark.
#include <string>

#include "platform/image/header.h"

namespace platform::image {

namespace {

constexpr uint8_t kMark = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kTem = 0x01;

// True for the start-of-frame marks C0 to CF but for C4, C8 and CC.
bool IsStartOfFrame(uint8_t code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// True for the marks that stand alone, with no length: restarts and TEM.
bool IsStandalone(uint8_t code) {
    return (code >= 0xD0 && code <= 0xD7) || code == kTem;
}

// Skips entropy-coded data from `at`; leaves `at` on the FF of the next mark.
bool SkipScanData(const Bytes& bytes, size_t& at) {
    while (bytes.Has(at, 2)) {
        if (bytes.U8(at) != kMark) {
            ++at;
            continue;
        }
        const uint8_t next = bytes.U8(at + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at += 2;
        } else if (next == kMark) {
            ++at; // fill byte before a mark
        } else {
            return true;
        }
    }
    return false;
}

// Reads the size from a start-of-frame segment whose body starts at `body`.
HRESULT ReadFrame(const Bytes& bytes, size_t body, uint16_t length, Header& header,
                  LoadFailure& failure) {
    if (length < 8) {
        return RefuseDamaged(failure, "JPEG frame header too short");
    }
    const int64_t height = bytes.Be16(body + 1);
    const int64_t width = bytes.Be16(body + 3);
    const HRESULT result = CheckPictureSize(width, height, failure);
    if (Failed(result)) {
        return result;
    }
    header = Header{Format::Jpeg, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return S_OK;
}

} // namespace

// Walks a JPEG's segments from its start to its end-of-image mark.
HRESULT ReadJpegHeader(const Bytes& bytes, Header& header, LoadFailure& failure) {
    size_t at = 2; // after FF D8
    bool sawFrame = false;
    Header found;
    for (;;) {
        if (!bytes.Has(at, 2)) {
            return RefuseDamaged(failure, sawFrame ? "truncated JPEG data (no end-of-image mark)"
                                                   : "truncated JPEG header");
        }
        if (bytes.U8(at) != kMark) {
            return RefuseDamaged(failure,
                                 "damaged JPEG: no segment mark at byte " + std::to_string(at));
        }
        const uint8_t code = bytes.U8(at + 1);
        if (code == kMark) {
            ++at; // fill byte
            continue;
        }
        at += 2;
        if (code == kEndOfImage) {
            break;
        }
        if (code == kStartOfImage || code == 0x00) {
            return RefuseDamaged(failure,
                                 "damaged JPEG: unexpected mark at byte " + std::to_string(at - 2));
        }
        if (IsStandalone(code)) {
            continue;
        }
        if (!bytes.Has(at, 2) || bytes.Be16(at) < 2 || !bytes.Has(at, bytes.Be16(at))) {
            return RefuseDamaged(failure, sawFrame ? "truncated JPEG data (segment at byte " +
                                                         std::to_string(at - 2) + ")"
                                                   : "truncated JPEG header");
        }
        const uint16_t length = bytes.Be16(at);
        if (IsStartOfFrame(code) && !sawFrame) {
            const HRESULT result = ReadFrame(bytes, at + 2, length, found, failure);
            if (Failed(result)) {
                return result;
            }
            sawFrame = true;
        }
        if (code == kStartOfScan && !sawFrame) {
            return RefuseDamaged(failure, "damaged JPEG: scan before the frame header");
        }
        at += length;
        if (code == kStartOfScan && !SkipScanData(bytes, at)) {
            return RefuseDamaged(failure, "truncated JPEG data (no end-of-image mark)");
        }
    }
    if (!sawFrame) {
        return RefuseDamaged(failure, "JPEG has no frame header");
    }
    header = found;
    return S_OK;
}

} // namespace platform::image
