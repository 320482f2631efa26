// Writers for the test pictures. They follow the file layouts directly so the
// tests do not depend on an encoder that shares code with the decoder.
#include "tests/platform/image/encode.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace image_test {

namespace {

// Builds complete BMP and TGA files in memory from a palette-indexed picture, and moves such bytes
// to and from disk. Small helpers append little-endian numbers and split colours into channels;
// row and texel writers use them, and MakeBmp and MakeTga put headers, palette and texels
// together. MakeBmp encodes its rows before its headers, because the headers record the size of
// the pixel data. The writers check no ranges, so a picture must fit the depth and count fields of
// the format asked for.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

uint8_t Red(uint32_t c) {
    return static_cast<uint8_t>(c >> 16);
}
uint8_t Green(uint32_t c) {
    return static_cast<uint8_t>(c >> 8);
}
uint8_t Blue(uint32_t c) {
    return static_cast<uint8_t>(c);
}
uint8_t Alpha(uint32_t c) {
    return static_cast<uint8_t>(c >> 24);
}

// One uncompressed BMP row, padded to four bytes.
Bytes BmpRow(const Picture& p, int32_t y, const BmpKind& kind) {
    Bytes row;
    if (kind.bits <= 8) {
        // The first texel takes the highest bits. Depths 1, 4 and 8 divide a byte evenly, so
        // `filled` lands on 8 exactly. At 4 bits the indices 0, 0, 1, 1, 2 become 00, 11, 20. An
        // index too big for the depth would spill into its neighbour's bits.
        uint32_t acc = 0;
        int filled = 0;
        for (int32_t x = 0; x < p.width; ++x) {
            acc = (acc << kind.bits) | p.index[y * p.width + x];
            filled += kind.bits;
            if (filled == 8) {
                row.push_back(static_cast<uint8_t>(acc));
                acc = 0;
                filled = 0;
            }
        }
        if (filled != 0) {
            // The last partial byte is shifted up so its texels sit in the high bits, with zeros
            // below.
            row.push_back(static_cast<uint8_t>(acc << (8 - filled)));
        }
    }
    for (int32_t x = 0; kind.bits > 8 && x < p.width; ++x) {
        const uint32_t c = p.At(x, y);
        // Green keeps six bits here and five in the plain 16-bit form below, so white is 0xFFFF
        // here and 0x7FFF there.
        if (kind.bits == 16 && kind.compression == 3) {
            Put16(row, (Red(c) >> 3) << 11 | (Green(c) >> 2) << 5 | (Blue(c) >> 3));
        } else if (kind.bits == 16) {
            Put16(row, (Red(c) >> 3) << 10 | (Green(c) >> 3) << 5 | (Blue(c) >> 3));
        } else {
            row.insert(row.end(), {Blue(c), Green(c), Red(c)});
            if (kind.bits == 32) {
                row.push_back(kind.unused);
            }
        }
    }
    // Five 24-bit texels take 15 bytes, so one zero follows.
    while (row.size() % 4 != 0) {
        row.push_back(0);
    }
    return row;
}

// One run-length row: row 0 as literal texels, the others as runs.
Bytes RleRow(const Picture& p, int32_t y, const BmpKind& kind) {
    Bytes row;
    const uint8_t* texel = &p.index[y * p.width];
    const bool four = kind.compression == 2;
    if (y == 0) {
        // A zero byte and a count open a literal stretch. The count must be 3 to 255, since 0, 1
        // and 2 after a zero mean end of row, end of picture and a jump.
        row.insert(row.end(), {0, static_cast<uint8_t>(p.width)});
        Bytes literal;
        for (int32_t x = 0; x < p.width; ++x) {
            if (!four) {
                literal.push_back(texel[x]);
            } else if (x % 2 == 0) {
                literal.push_back(static_cast<uint8_t>(texel[x] << 4));
            } else {
                literal.back() |= texel[x];
            }
        }
        // Literal data must end on a 16-bit boundary: five RLE8 texels take 5 bytes plus 1, five
        // RLE4 texels 3 plus 1.
        if (literal.size() % 2 != 0) {
            literal.push_back(0);
        }
        row.insert(row.end(), literal.begin(), literal.end());
    } else {
        for (int32_t x = 0; x < p.width;) {
            int32_t run = 1;
            while (x + run < p.width && texel[x + run] == texel[x]) {
                ++run;
            }
            // An RLE4 run alternates between the two halves of its byte, so both hold the same
            // index: index 2 gives 0x22. The run length is a single byte, which limits the width
            // to 255.
            const uint8_t value = four ? static_cast<uint8_t>(texel[x] << 4 | texel[x]) : texel[x];
            row.insert(row.end(), {static_cast<uint8_t>(run), value});
            x += run;
        }
    }
    row.insert(row.end(), {0, 0});
    return row;
}

} // namespace

// The palette must not be empty, as its size is the divisor. Four colours give rows 0 0 1 1 2, 1 1
// 2 2 3 and 2 2 3 3 0: each ends in a single texel, so run-length writers meet runs of two and of
// one.
Picture Pattern(std::vector<uint32_t> palette) {
    Picture p{5, 3, {}, std::move(palette)};
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            p.index.push_back(static_cast<uint8_t>((x / 2 + y) % p.palette.size()));
        }
    }
    return p;
}

Bytes MakeBmp(const Picture& p, const BmpKind& kind) {
    Bytes pixels;
    const bool rle = kind.compression == 1 || kind.compression == 2;
    for (int32_t i = 0; i < p.height; ++i) {
        // BMP rows run from the bottom up unless marked otherwise, so the first row written is the
        // picture's last.
        const int32_t y = kind.topDown ? i : p.height - 1 - i;
        const Bytes row = rle ? RleRow(p, y, kind) : BmpRow(p, y, kind);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    if (rle) {
        // The pair 0, 1 ends the run-length data, after the end-of-row pair of the last row.
        pixels.insert(pixels.end(), {0, 1});
    }
    Bytes info;
    // A reader tells the two header kinds apart by this size field.
    const uint32_t infoSize = kind.core ? 12 : 40;
    Put32(info, infoSize);
    if (kind.core) {
        Put16(info, p.width);
        Put16(info, p.height);
        Put16(info, 1);
        Put16(info, kind.bits);
    } else {
        Put32(info, p.width);
        // A negative height marks top-down rows; -3 is stored as 0xFFFFFFFD. The core header has
        // no such sign, so it suits bottom-up pictures.
        Put32(info, kind.topDown ? -p.height : p.height);
        Put16(info, 1);
        Put16(info, kind.bits);
        Put32(info, kind.compression);
        Put32(info, static_cast<uint32_t>(pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, kind.bits <= 8 ? static_cast<uint32_t>(p.palette.size()) : 0);
        Put32(info, 0);
    }
    // The red, green and blue masks follow the 40-byte header and count towards the pixel offset
    // below.
    if (kind.compression == 3) {
        Put32(info, 0xF800);
        Put32(info, 0x07E0);
        Put32(info, 0x001F);
    }
    for (size_t i = 0; kind.bits <= 8 && i < p.palette.size(); ++i) {
        info.insert(info.end(), {Blue(p.palette[i]), Green(p.palette[i]), Red(p.palette[i])});
        if (!kind.core) {
            info.push_back(0);
        }
    }
    if (kind.core) { // the core header has no colour count: fill the palette
        // A reader takes the palette size from the depth, so an 8-bit file with four colours gets
        // 252 black entries more.
        for (size_t i = p.palette.size(); kind.bits <= 8 && i < (1u << kind.bits); ++i) {
            info.insert(info.end(), {0, 0, 0});
        }
    }
    Bytes file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(14 + info.size() + pixels.size()));
    Put32(file, 0);
    // The offset of the pixels, past the 14-byte file header: 54 for a plain 24-bit file, 70 for
    // an 8-bit one with four info palette entries.
    Put32(file, static_cast<uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

namespace {

// One texel as the TGA stores it.
void PutTgaTexel(Bytes& out, const Picture& p, int32_t x, int32_t y, const TgaKind& kind) {
    const uint32_t c = p.At(x, y);
    // Dropping the run-length bit leaves the base type: 9 becomes 1, 10 becomes 2 and 11 becomes
    // 3.
    const uint8_t kindBits = kind.type & 7u;
    if (kindBits == 1) {
        out.push_back(p.index[y * p.width + x]);
    } else if (kindBits == 3) {
        out.push_back(Red(c));
    } else if (kind.depth == 16) {
        // The top bit is the one alpha bit that MakeTga declares for depth 16; it is set whatever
        // the colour's own alpha.
        Put16(out, 0x8000u | (Red(c) >> 3) << 10 | (Green(c) >> 3) << 5 | (Blue(c) >> 3));
    } else {
        out.insert(out.end(), {Blue(c), Green(c), Red(c)});
        if (kind.depth == 32) {
            out.push_back(Alpha(c));
        }
    }
}

} // namespace

Bytes MakeTga(const Picture& p, const TgaKind& kind) {
    const bool mapped = (kind.type & 7u) == 1;
    const uint8_t alphaBits = kind.depth == 32 ? 8 : kind.depth == 16 ? 1 : 0;
    const std::string id = "test";
    // The id is not empty, so a decoder has to skip its four bytes to find the palette or texels.
    Bytes file = {static_cast<uint8_t>(id.size()), mapped ? uint8_t{1} : uint8_t{0}, kind.type};
    Put16(file, 0);
    Put16(file, mapped ? static_cast<uint32_t>(p.palette.size()) : 0);
    file.push_back(mapped ? 24 : 0);
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, p.width);
    Put16(file, p.height);
    file.push_back(kind.depth);
    // The low bits give the alpha depth and 0x20 marks top-down rows, so a top-down 16-bit file
    // has 0x21.
    file.push_back(static_cast<uint8_t>(alphaBits | (kind.topDown ? 0x20 : 0)));
    file.insert(file.end(), id.begin(), id.end());
    for (size_t i = 0; mapped && i < p.palette.size(); ++i) {
        file.insert(file.end(), {Blue(p.palette[i]), Green(p.palette[i]), Red(p.palette[i])});
    }
    const bool rle = (kind.type & 8u) != 0;
    for (int32_t i = 0; i < p.height; ++i) {
        const int32_t y = kind.topDown ? i : p.height - 1 - i;
        for (int32_t x = 0; x < p.width;) {
            int32_t run = 1;
            // Without run-length coding `run` stays 1 and the loop writes each texel plainly. Runs
            // stop at the row's end.
            while (rle && x + run < p.width && p.At(x + run, y) == p.At(x, y)) {
                ++run;
            }
            if (rle) { // a run packet, or a raw packet of a single texel
                // The low seven bits hold the length less one, so a run of two is 0x81 and a run
                // may not pass 128 texels.
                file.push_back(static_cast<uint8_t>(run > 1 ? 0x80 | (run - 1) : 0));
            }
            PutTgaTexel(file, p, x, y, kind);
            x += run;
        }
    }
    return file;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, since it leaves the stream failed.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Stream buffer iterators skip no white space, so bytes arrive unchanged; an empty file gives
    // an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of a random name that did not exist, made with the standard
// library alone so that the Windows build has it too.
TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("image_test." + std::to_string(random()));
        std::error_code error;
        // A name already taken returns false without an error, and the loop tries another. `path_`
        // is set only after the folder was made here, so the destructor cannot delete one that was
        // there before.
        if (std::filesystem::create_directory(path, error)) {
            path_ = path;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // The overload taking an error code reports failure through it, so a folder that cannot be
    // removed does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace image_test
