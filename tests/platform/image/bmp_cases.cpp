// The BMP cases, written byte by byte.
#include "tests/platform/image/bmp_cases.h"

#include <array>

namespace image_test {

namespace {

// Colours are 0xAARRGGBB and opaque. Their position in the lists below is also their palette
// index: red 0, green 1, blue 2, white 3.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr const char* kOutOfPalette =
    "cannot decode BMP (A BMP image contains a pixel with a color out of the palette)";
constexpr const char* kUnknownLayout = "cannot decode BMP (Unknown pixel format)";

// Writes the low byte first, as BMP stores numbers: 0x1234 becomes 34 12. Bits above the lowest 16
// are dropped.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// The fields of a BMP written from raw pixel bytes.
struct Raw {
    // Nothing checks these fields against each other. The caller must supply data that fits the
    // size and depth, with rows already padded to four bytes; RawBmp writes whatever it is given,
    // which is how the faulty cases are made.
    int32_t width = 1, height = 1; // a negative height is top-down
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t infoSize = 40;
    std::array<uint32_t, 4> masks{}; // written when compression is 3
    std::vector<uint32_t> palette;   // 0x00RRGGBB, four bytes each
    Bytes data;                      // the rows or the run stream, as stored
};

// A BMP file from raw fields: masks after a 40-byte header, inside a longer one.
Bytes RawBmp(const Raw& r) {
    Bytes info;
    Put32(info, r.infoSize);
    Put32(info, static_cast<uint32_t>(r.width));
    Put32(info, static_cast<uint32_t>(r.height));
    Put16(info, 1);
    Put16(info, r.bits);
    Put32(info, r.compression);
    Put32(info, static_cast<uint32_t>(r.data.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    // Gives the true number of palette entries, which may be fewer than the depth can index. The
    // cases with indices past the palette depend on this.
    Put32(info, static_cast<uint32_t>(r.palette.size()));
    Put32(info, 0);
    // An info header of 56 bytes or more has room for an alpha mask as the fourth; after a 40-byte
    // header only red, green and blue follow, and masks[3] is not written.
    const size_t maskCount = r.infoSize >= 56 ? 4 : 3;
    if (r.compression == 3 || r.infoSize > 40) {
        for (size_t i = 0; i < maskCount; ++i) {
            Put32(info, r.compression == 3 ? r.masks[i] : 0);
        }
    }
    // Pads a long header to its declared size and must not shorten the info: with infoSize 40 and
    // masks it already holds 52 bytes, which have to stay. At 108 it grows from 56 to 108.
    info.resize(std::max<size_t>(info.size(), r.infoSize), 0);
    for (uint32_t colour : r.palette) {
        Put32(info, colour);
    }
    Bytes file = {'B', 'M'};
    // The info already includes masks and palette, so this is where the pixels start. A 40-byte
    // header with a palette of two gives 14 + 40 + 8 = 62; with three masks and no palette it
    // gives 66.
    const uint32_t offset = static_cast<uint32_t>(14 + info.size());
    Put32(file, static_cast<uint32_t>(offset + r.data.size()));
    Put32(file, 0);
    Put32(file, offset);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), r.data.begin(), r.data.end());
    return file;
}

// A 256 x 256 picture holding every 16-bit value once, under `masks`.
Bytes Every16(const std::array<uint32_t, 4>& masks, uint32_t infoSize) {
    // A row of 256 two-byte values is 512 bytes, a multiple of four, so it needs no padding. The
    // positive height puts the values 0 to 255 in the bottom row.
    Raw r{256, 256, 16, 3, infoSize, masks, {}, {}};
    for (uint32_t v = 0; v < 65536; ++v) {
        Put16(r.data, v);
    }
    return RawBmp(r);
}

// A row of 32-bit values under `masks`: each channel's every level, then a
// spread of mixed values.
Bytes Sweep32(const std::array<uint32_t, 4>& masks, uint32_t infoSize) {
    // The width has to equal the number of values the two loops below write, 1024 and then 512.
    Raw r{1024 + 512, 1, 32, 3, infoSize, masks, {}, {}};
    for (uint32_t i = 0; i < 1024; ++i) {
        // The parts are combined with OR and overlap in the upper bits. For i = 5 the value is
        // 0x45501405, and the lowest byte runs through 0 to 255 four times.
        Put32(r.data, i << 20 | i << 10 | i | (i & 3u) << 30 | (i & 0xFFu) << 24);
    }
    uint32_t v = 0x12345678;
    for (int i = 0; i < 512; ++i) {
        // Unsigned arithmetic wraps at 32 bits, and the start value is fixed, so the spread is the
        // same on each run.
        v = v * 1664525u + 1013904223u;
        Put32(r.data, v);
    }
    return RawBmp(r);
}

// The four-colour pattern written as `kind`.
BmpCase Pattern(std::string name, const BmpKind& kind, size_t colours, bool exact = true) {
    const std::vector<uint32_t> all = {kRed, kGreen, kBlue, kWhite};
    // The qualified name reaches the picture maker declared in image_test; unqualified, the call
    // would find this function instead. The count of colours must not exceed four, and a 1-bit
    // file can index only two.
    const Picture p =
        image_test::Pattern(std::vector<uint32_t>(all.begin(), all.begin() + colours));
    return {
        std::move(name), MakeBmp(p, kind), exact ? std::optional<Picture>(p) : std::nullopt, {}};
}

// A run-length stream on a small palette: texels known by construction.
BmpCase Runs(std::string name, int32_t width, int32_t height, uint16_t bits, Bytes stream,
             std::vector<uint8_t> indices) {
    const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
    // Compression 1 marks 8-bit runs and 2 marks 4-bit runs. The stream starts at the bottom row
    // because the height is positive, while indices lists the expected texels from the top row
    // down.
    Raw r{width, height, bits, bits == 8 ? 1u : 2u, 40, {}, {}, std::move(stream)};
    for (uint32_t c : colours) {
        // Palette entries in the file have a zero fourth byte, so the alpha is removed here; the
        // expected picture keeps the opaque colours.
        r.palette.push_back(c & 0xFFFFFFu);
    }
    Picture p{width, height, std::move(indices), colours};
    return {std::move(name), RawBmp(r), p, {}};
}

void AddPatterns(std::vector<BmpCase>& cases) {
    cases.push_back(Pattern("bits1", {.bits = 1}, 2));
    cases.push_back(Pattern("bits4", {.bits = 4}, 4));
    cases.push_back(Pattern("bits8", {.bits = 8}, 4));
    cases.push_back(Pattern("bits16", {.bits = 16}, 4));
    cases.push_back(Pattern("bits16_565", {.bits = 16, .compression = 3}, 4, false));
    cases.push_back(Pattern("bits24", {.bits = 24}, 4));
    cases.push_back(Pattern("bits32", {.bits = 32}, 4));
    cases.push_back(Pattern("bits32_spare_byte_set", {.bits = 32, .unused = 0x80}, 4));
    cases.push_back(Pattern("rle8", {.bits = 8, .compression = 1}, 4));
    cases.push_back(Pattern("rle4", {.bits = 4, .compression = 2}, 4));
    cases.push_back(Pattern("top_down8", {.bits = 8, .topDown = true}, 4));
    cases.push_back(Pattern("top_down24", {.bits = 24, .topDown = true}, 4));
    cases.push_back(Pattern("core8", {.bits = 8, .core = true}, 4));
    cases.push_back(Pattern("core24", {.bits = 24, .core = true}, 4));
}

void AddLayouts(std::vector<BmpCase>& cases) {
    const std::array<std::array<uint32_t, 4>, 13> known16 = {{
        {0x7C00, 0x03E0, 0x001F, 0},
        {0x001F, 0x03E0, 0x7C00, 0},
        {0xF800, 0x07E0, 0x001F, 0},
        {0x001F, 0x07E0, 0xF800, 0},
        {0x0F00, 0x00F0, 0x000F, 0xF000},
        {0xF000, 0x0F00, 0x00F0, 0x000F},
        {0x000F, 0x00F0, 0x0F00, 0xF000},
        {0x00F0, 0x0F00, 0xF000, 0x000F},
        {0x7C00, 0x03E0, 0x001F, 0x8000},
        {0xF800, 0x07C0, 0x003E, 0x0001},
        {0x001F, 0x03E0, 0x7C00, 0x8000},
        {0x003E, 0x07C0, 0xF800, 0x0001},
        {0, 0, 0, 0},
    }};
    for (size_t i = 0; i < known16.size(); ++i) {
        // Only layouts without an alpha mask are also written with a 40-byte header, because
        // RawBmp stores just three masks there and an alpha mask would be lost.
        const bool alpha = known16[i][3] != 0;
        cases.push_back({"every16_layout" + std::to_string(i), Every16(known16[i], 108), {}, {}});
        if (!alpha) {
            cases.push_back({"every16_layout" + std::to_string(i) + "_info40",
                             Every16(known16[i], 40),
                             {},
                             {}});
        }
    }
    const std::array<std::array<uint32_t, 4>, 10> known32 = {{
        {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
        {0xFF000000, 0x00FF0000, 0x0000FF00, 0},
        {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
        {0x0000FF00, 0x00FF0000, 0xFF000000, 0},
        {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
        {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
        {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
        {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
        {0, 0, 0, 0},
    }};
    for (size_t i = 0; i < known32.size(); ++i) {
        cases.push_back({"sweep32_layout" + std::to_string(i), Sweep32(known32[i], 108), {}, {}});
    }
    cases.push_back({"sweep32_plain_info108", Sweep32({}, 108), {}, {}});
    cases.push_back(
        {"sweep32_info40", Sweep32({0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 40), {}, {}});
    // Compression 0 writes no masks, so the reader has to fall back on the default layout for 16
    // bits.
    Raw plain16{256, 256, 16, 0, 40, {}, {}, {}};
    for (uint32_t v = 0; v < 65536; ++v) {
        Put16(plain16.data, v);
    }
    cases.push_back({"every16_plain", RawBmp(plain16), {}, {}});
    cases.push_back({"every16_no_red_mask", Every16({0, 0x03E0, 0x001F, 0x8000}, 108), {}, {}});
    cases.push_back({"sweep32_no_red_mask", Sweep32({0, 0xFF00FF00, 0xFF, 0}, 40), {}, {}});
    // The same three masks are accepted above when 0xF000 is given as alpha; without it the layout
    // counts as unknown.
    cases.push_back(
        {"unknown16_444", Every16({0x0F00, 0x00F0, 0x000F, 0}, 40), {}, kUnknownLayout});
    cases.push_back(
        {"unknown16_gap", Every16({0xF000, 0x0F00, 0x00FF, 0}, 108), {}, kUnknownLayout});
    cases.push_back({"unknown32_ten_bits_no_alpha",
                     Sweep32({0x3FF00000, 0x000FFC00, 0x000003FF, 0}, 40),
                     {},
                     kUnknownLayout});
    // The alpha mask 0xFF covers the same bits as the blue mask.
    cases.push_back({"unknown32_alpha_overlaps",
                     Sweep32({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF}, 108),
                     {},
                     kUnknownLayout});
}

void AddRuns(std::vector<BmpCase>& cases) {
    // Rows of 4 are padded to 4: a run of 6 on the bottom row drops its last two.
    cases.push_back(Runs("rle8_run_past_last_row", 4, 2, 8, {6, 1, 0, 0, 2, 2, 0, 1},
                         {2, 2, 0, 0, 1, 1, 1, 1}));
    // Rows of 5 are padded to 8: on the top row a run of 10 fills the padding
    // and spills two texels into the row below.
    cases.push_back(Runs("rle8_run_into_next_row", 5, 2, 8, {0, 0, 10, 3, 0, 1},
                         {3, 3, 3, 3, 3, 3, 3, 0, 0, 0}));
    // The pair 0, 2 moves by the next two bytes, here 1 right and 0 up, so the run of three fills
    // the rest of the bottom row. Texels that are skipped keep index 0.
    cases.push_back(Runs("rle8_jump", 4, 2, 8, {0, 2, 1, 0, 3, 1, 0, 1}, {0, 0, 0, 0, 0, 1, 1, 1}));
    // Three end-of-line codes move above the second and last row, so the run of four must write
    // nothing.
    cases.push_back(Runs("rle8_jump_past_top", 4, 2, 8, {0, 0, 0, 0, 0, 0, 4, 1, 0, 1},
                         {0, 0, 0, 0, 0, 0, 0, 0}));
    // Three literal bytes are followed by a padding byte, since literal data is kept to an even
    // length; the fourth texel is not written and stays 0.
    cases.push_back(Runs("rle8_literals", 4, 1, 8, {0, 3, 1, 2, 3, 0, 0, 1}, {1, 2, 3, 0}));
    cases.push_back(Runs("rle4_run_into_padding", 3, 2, 4, {5, 0x12, 0, 1}, {0, 0, 0, 1, 2, 1}));
    cases.push_back(Runs("rle4_odd_literals", 3, 1, 4, {0, 3, 0x12, 0x30, 0, 1}, {1, 2, 3}));
    // Indices past a palette of two: transparent black.
    Raw past{4, 1, 8, 1, 40, {}, {0xFF0000, 0x00FF00}, {1, 0, 1, 1, 1, 2, 1, 255, 0, 1}};
    // Indices 2 and 255 are both past the palette of two, so both are expected as entry 2 of the
    // picture, the added colour 0.
    cases.push_back({"rle8_index_past_palette",
                     RawBmp(past),
                     Picture{4, 1, {0, 1, 2, 2}, {kRed, kGreen, 0}},
                     {}});
    // The run of four alternates the nibbles of 0x1F: 1, 15, 1, 15. Index 15 is past the palette
    // and becomes the added colour.
    Raw pastNibble{4, 1, 4, 2, 40, {}, {0xFF0000, 0x00FF00}, {4, 0x1F, 0, 1}};
    cases.push_back({"rle4_index_past_palette",
                     RawBmp(pastNibble),
                     Picture{4, 1, {1, 2, 1, 2}, {kRed, kGreen, 0}},
                     {}});
}

void AddPaletteRefusals(std::vector<BmpCase>& cases) {
    // Here the pixels are not run-length coded, and an index past the palette refuses the whole
    // file instead of giving transparent black. Index 2 is the first one too high.
    Raw eight{4, 1, 8, 0, 40, {}, {0xFF0000, 0x00FF00}, {0, 1, 2, 3}};
    cases.push_back({"bits8_index_past_palette", RawBmp(eight), {}, kOutOfPalette});
    Raw four{4, 1, 4, 0, 40, {}, {0xFF0000, 0x00FF00}, {0x01, 0x23, 0, 0}};
    cases.push_back({"bits4_index_past_palette", RawBmp(four), {}, kOutOfPalette});
    // 0x55 is 01010101 in bits, so the second texel asks for entry 1 of a palette that holds only
    // entry 0.
    Raw one{8, 1, 1, 0, 40, {}, {0xFF0000}, {0x55, 0, 0, 0}};
    cases.push_back({"bits1_index_past_palette", RawBmp(one), {}, kOutOfPalette});
    // Padding bits past the row's last texel are not texels.
    Raw padded{3, 1, 1, 0, 40, {}, {0xFF0000}, {0x1F, 0, 0, 0}};
    // 0x1F is 00011111: the three texels are the leading zeros, and the ones after them are
    // padding that must not cause a refusal.
    cases.push_back(
        {"bits1_padding_past_palette", RawBmp(padded), Picture{3, 1, {0, 0, 0}, {kRed}}, {}});
}

} // namespace

// Every case, in a fixed order.
std::vector<BmpCase> BmpCases() {
    std::vector<BmpCase> cases;
    AddPatterns(cases);
    AddLayouts(cases);
    AddRuns(cases);
    AddPaletteRefusals(cases);
    return cases;
}

} // namespace image_test
