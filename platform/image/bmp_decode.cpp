// Decoding a BMP that the header check has accepted: the palette, the
// colour layout of 16- and 32-bit texels, then the rows (plain or run-length)
// into A8R8G8B8, top row first. The header check has vouched for the size,
// the palette and every byte of plain rows, and for a run-length stream that
// reaches its end mark, so reads here stay inside the file.
#include "platform/image/bmp_decode.h"

#include <array>
#include <new>
#include <vector>

#include "platform/image/bytes.h"

namespace platform::image {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr size_t kMasksAt = kFileHeaderSize + 40;
constexpr uint32_t kCompressRgb = 0;
constexpr uint32_t kCompressRle8 = 1;
constexpr uint32_t kCompressRle4 = 2;
constexpr uint32_t kOpaque = 0xFF000000u;

// The desktop's words for a file its decoder gives up on.
constexpr const char* kOutOfPalette =
    "cannot decode BMP (A BMP image contains a pixel with a color out of the palette)";
constexpr const char* kUnknownLayout = "cannot decode BMP (Unknown pixel format)";

// How a channel of n bits widens to 8.
enum class Widen : uint8_t { Scale, Top, Green565 };

// A colour layout of 16- or 32-bit texels: the four masks and how they widen.
struct Layout {
    uint32_t red, green, blue, alpha;
    Widen widen = Widen::Scale;
};

// The bit-field layouts the desktop's decoder knows, by texel size.
constexpr std::array<Layout, 12> kLayouts16 = {{
    {0x7C00, 0x03E0, 0x001F, 0},
    {0x001F, 0x03E0, 0x7C00, 0},
    {0xF800, 0x07E0, 0x001F, 0, Widen::Green565},
    {0x001F, 0x07E0, 0xF800, 0},
    {0x0F00, 0x00F0, 0x000F, 0xF000},
    {0xF000, 0x0F00, 0x00F0, 0x000F},
    {0x000F, 0x00F0, 0x0F00, 0xF000},
    {0x00F0, 0x0F00, 0xF000, 0x000F},
    {0x7C00, 0x03E0, 0x001F, 0x8000},
    {0xF800, 0x07C0, 0x003E, 0x0001},
    {0x001F, 0x03E0, 0x7C00, 0x8000},
    {0x003E, 0x07C0, 0xF800, 0x0001},
}};
constexpr std::array<Layout, 9> kLayouts32 = {{
    {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {0xFF000000, 0x00FF0000, 0x0000FF00, 0},
    {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {0x0000FF00, 0x00FF0000, 0xFF000000, 0},
    {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, Widen::Top},
}};
constexpr Layout kPlain16 = kLayouts16[0];
constexpr Layout kZero16 = kLayouts16[2];
constexpr Layout kPlain32 = kLayouts32[0];

// What the decoder needs from the headers.
struct BmpFields {
    uint32_t infoSize = 0;
    int32_t width = 0, height = 0;
    bool topDown = false;
    uint16_t bits = 0;
    uint32_t compression = kCompressRgb;
    uint32_t colorsUsed = 0;
    uint32_t dataOffset = 0;
};

// Reads the fields the header check has already found sound.
BmpFields ReadFields(const Bytes& bytes, const Header& header) {
    BmpFields f;
    f.infoSize = bytes.Le32(kFileHeaderSize);
    f.width = header.width;
    f.height = header.height;
    f.dataOffset = bytes.Le32(10);
    if (f.infoSize == kCoreHeaderSize) {
        f.bits = bytes.Le16(24);
        return f;
    }
    f.topDown = static_cast<int32_t>(bytes.Le32(22)) < 0;
    f.bits = bytes.Le16(28);
    f.compression = bytes.Le32(30);
    f.colorsUsed = bytes.Le32(46);
    return f;
}

// The palette of a picture of 8 bits or fewer, as opaque A8R8G8B8.
std::vector<uint32_t> ReadPalette(const Bytes& bytes, const BmpFields& f) {
    const size_t count = f.colorsUsed != 0 ? f.colorsUsed : size_t{1} << f.bits;
    const size_t entry = f.infoSize == kCoreHeaderSize ? 3 : 4;
    std::vector<uint32_t> palette(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kFileHeaderSize + f.infoSize + i * entry;
        palette[i] = kOpaque | static_cast<uint32_t>(bytes.U8(at + 2)) << 16 |
                     static_cast<uint32_t>(bytes.U8(at + 1)) << 8 | bytes.U8(at);
    }
    return palette;
}

// A mask stored in the file at `at`; bytes past the end read as zero.
uint32_t MaskAt(const Bytes& bytes, size_t at) {
    return bytes.Has(at, 4) ? bytes.Le32(at) : 0;
}

// True when two layouts have the same four masks.
bool SameMasks(const Layout& a, const Layout& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Finds the layout of 16- or 32-bit texels; false for one the desktop refuses.
bool FindLayout(const Bytes& bytes, const BmpFields& f, Layout& layout) {
    if (f.compression == kCompressRgb) {
        layout = f.bits == 16 ? kPlain16 : kPlain32;
        return true;
    }
    Layout masks{MaskAt(bytes, kMasksAt), MaskAt(bytes, kMasksAt + 4), MaskAt(bytes, kMasksAt + 8),
                 f.infoSize >= 56 ? MaskAt(bytes, kMasksAt + 12) : 0};
    if (masks.red == 0) {
        layout = f.bits == 16 ? kZero16 : kPlain32;
        return true;
    }
    const std::span<const Layout> known =
        f.bits == 16 ? std::span<const Layout>(kLayouts16) : std::span<const Layout>(kLayouts32);
    for (const Layout& candidate : known) {
        if (SameMasks(candidate, masks)) {
            layout = candidate;
            return true;
        }
    }
    return false;
}

// One channel of `texel` under `mask`, widened to 8 bits; 255 for no mask.
uint32_t Channel(uint32_t texel, uint32_t mask, Widen widen) {
    if (mask == 0) {
        return 255;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    const uint32_t most = mask >> shift;
    const uint32_t value = (texel & mask) >> shift;
    if (most == 0xFF) {
        return value;
    }
    if (widen == Widen::Top && most == 0x3FF) {
        return value >> 2;
    }
    if (widen == Widen::Green565 && most == 0x3F) {
        return 4 * value + value / 24;
    }
    return value * 255 / most;
}

// A 16- or 32-bit texel as A8R8G8B8 under `layout`.
uint32_t Convert(uint32_t texel, const Layout& layout) {
    return Channel(texel, layout.alpha, layout.widen) << 24 |
           Channel(texel, layout.red, layout.widen) << 16 |
           Channel(texel, layout.green, layout.widen) << 8 |
           Channel(texel, layout.blue, layout.widen);
}

// Palette index `x` of a row of 1, 4 or 8-bit texels starting at `row`.
uint32_t IndexAt(const Bytes& bytes, size_t row, int32_t x, uint16_t bits) {
    const size_t bit = static_cast<size_t>(x) * bits;
    const uint32_t byte = bytes.U8(row + bit / 8);
    const uint32_t shift = 8 - bits - static_cast<uint32_t>(bit % 8);
    return (byte >> shift) & ((1u << bits) - 1);
}

// Texel `x` of a row of 16, 24 or 32-bit texels starting at `row`, as stored.
uint32_t TexelAt(const Bytes& bytes, size_t row, int32_t x, uint16_t bits) {
    const size_t at = row + static_cast<size_t>(x) * (bits / 8);
    if (bits == 16) {
        return bytes.Le16(at);
    }
    if (bits == 24) {
        return kOpaque | static_cast<uint32_t>(bytes.U8(at + 2)) << 16 |
               static_cast<uint32_t>(bytes.U8(at + 1)) << 8 | bytes.U8(at);
    }
    return bytes.Le32(at);
}

// Decodes plain rows into `pixels`; false when an index is past the palette.
bool DecodeRows(const Bytes& bytes, const BmpFields& f, const std::vector<uint32_t>& palette,
                const Layout& layout, std::vector<uint32_t>& pixels) {
    const size_t stride = (static_cast<size_t>(f.width) * f.bits + 31) / 32 * 4;
    for (int32_t y = 0; y < f.height; ++y) {
        const int32_t fileRow = f.topDown ? y : f.height - 1 - y;
        const size_t row = f.dataOffset + static_cast<size_t>(fileRow) * stride;
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(f.width);
        for (int32_t x = 0; x < f.width; ++x) {
            if (f.bits <= 8) {
                const uint32_t index = IndexAt(bytes, row, x, f.bits);
                if (index >= palette.size()) {
                    return false;
                }
                out[x] = palette[index];
            } else if (f.bits == 24) {
                out[x] = TexelAt(bytes, row, x, f.bits);
            } else {
                out[x] = Convert(TexelAt(bytes, row, x, f.bits), layout);
            }
        }
    }
    return true;
}

// A picture of palette indices that run-length codes are written into: rows
// top-down in memory, each padded to four bytes, zero-filled. A code writes
// at `row` (a memory row, counted down from the bottom one) and `column`;
// whatever falls outside the whole buffer is dropped.
class RunTarget {
  public:
    RunTarget(int32_t width, int32_t height)
        : pitch_((int64_t{width} + 3) / 4 * 4), height_(height), row_(height - 1),
          indices_(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0) {}

    // Writes one index at the cursor and moves it one to the right.
    void Put(uint8_t index) {
        const int64_t at = row_ * pitch_ + column_;
        ++column_;
        if (at >= 0 && at < pitch_ * height_) {
            indices_[static_cast<size_t>(at)] = index;
        }
    }
    // Ends a row: back to its start, one row up the picture.
    void EndRow() {
        column_ = 0;
        --row_;
    }
    // Moves the cursor `right` columns and `up` rows.
    void Jump(uint8_t right, uint8_t up) {
        column_ += right;
        row_ -= up;
    }
    // Palette index of picture texel (x, y), y counted from the top.
    uint8_t At(int32_t x, int32_t y) const { return indices_[static_cast<size_t>(y * pitch_ + x)]; }

  private:
    int64_t pitch_, height_;
    int64_t row_;
    int64_t column_ = 0;
    std::vector<uint8_t> indices_;
};

// Writes `count` texels of a run: one byte's index (RLE8), or its two
// nibbles in turn (RLE4).
void PutRun(RunTarget& target, uint8_t count, uint8_t value, bool rle8) {
    for (uint8_t i = 0; i < count; ++i) {
        target.Put(rle8 ? value : static_cast<uint8_t>((i % 2 == 0) ? value >> 4 : value & 0x0F));
    }
}

// Writes `count` literal texels from `at`; returns the offset past their
// padding to an even number of bytes.
size_t PutLiterals(const Bytes& bytes, size_t at, uint8_t count, bool rle8, RunTarget& target) {
    size_t length = rle8 ? count : (count + 1u) / 2;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes.U8(at + (rle8 ? i : i / 2u));
        target.Put(rle8 ? byte : static_cast<uint8_t>((i % 2 == 0) ? byte >> 4 : byte & 0x0F));
    }
    length += length & 1u;
    return at + length;
}

// Plays a run-length stream (checked to reach its end mark) into `target`.
void PlayRuns(const Bytes& bytes, const BmpFields& f, RunTarget& target) {
    const bool rle8 = f.compression == kCompressRle8;
    size_t at = f.dataOffset;
    for (;;) {
        const uint8_t count = bytes.U8(at);
        const uint8_t code = bytes.U8(at + 1);
        at += 2;
        if (count != 0) {
            PutRun(target, count, code, rle8);
        } else if (code == 0) {
            target.EndRow();
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            target.Jump(bytes.U8(at), bytes.U8(at + 1));
            at += 2;
        } else {
            at = PutLiterals(bytes, at, code, rle8, target);
        }
    }
}

// Decodes run-length rows into `pixels`; a texel naming an index past the
// palette is transparent black, as on the desktop.
void DecodeRuns(const Bytes& bytes, const BmpFields& f, const std::vector<uint32_t>& palette,
                std::vector<uint32_t>& pixels) {
    RunTarget target(f.width, f.height);
    PlayRuns(bytes, f, target);
    for (int32_t y = 0; y < f.height; ++y) {
        for (int32_t x = 0; x < f.width; ++x) {
            const uint8_t index = target.At(x, y);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)] =
                index < palette.size() ? palette[index] : 0;
        }
    }
}

} // namespace

// Reads the palette and layout, then the rows, into a new picture.
HRESULT DecodeBmp(std::span<const uint8_t> data, const Header& header, Image& out,
                  LoadFailure& failure) {
    const Bytes bytes(data);
    const BmpFields f = ReadFields(bytes, header);
    Layout layout = kPlain32;
    if (f.bits >= 16 && !FindLayout(bytes, f, layout)) {
        return RefuseDamaged(failure, kUnknownLayout);
    }
    try {
        const std::vector<uint32_t> palette =
            f.bits <= 8 ? ReadPalette(bytes, f) : std::vector<uint32_t>{};
        Image image;
        image.width = f.width;
        image.height = f.height;
        image.pixels.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
        const bool runs = f.compression == kCompressRle8 || f.compression == kCompressRle4;
        if (runs) {
            DecodeRuns(bytes, f, palette, image.pixels);
        } else if (!DecodeRows(bytes, f, palette, layout, image.pixels)) {
            return RefuseDamaged(failure, kOutOfPalette);
        }
        if (header.opaque) {
            for (uint32_t& texel : image.pixels) {
                texel |= kOpaque;
            }
        }
        out = std::move(image);
    } catch (const std::bad_alloc&) {
        return FailLoad(failure, E_OUTOFMEMORY, LoadProblem::kOutOfMemory,
                        "out of memory for a " + std::to_string(f.width) + " x " +
                            std::to_string(f.height) + " picture");
    }
    return S_OK;
}

} // namespace platform::image
