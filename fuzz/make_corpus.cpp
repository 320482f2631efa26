// Writes the fuzz seed corpus: one small valid picture of every kind the
// loader accepts and a handful of broken ones (cut short, bad checksum, huge
// or zero size in the header). BMP and TGA pictures come from the test
// writers; PNG and JPEG ones are the test fixtures, copied and then damaged.
//
// Usage: make_corpus <fixtures folder> <output folder>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/image/encode.h"

namespace {

namespace fs = std::filesystem;
using image_test::BmpKind;
using image_test::Bytes;
using image_test::TgaKind;

// The CRC-32 that PNG chunks carry (reflected, polynomial 0xEDB88320).
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Stores `value` big-endian at `offset`.
void PutBe32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

// Stores `value` big-endian at `offset`, two bytes.
void PutBe16(Bytes& bytes, size_t offset, uint32_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}

// Stores `value` little-endian at `offset`, `count` bytes.
void PutLe(Bytes& bytes, size_t offset, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The PNG with its header's width and height replaced, checksum kept valid.
Bytes PngWithSize(Bytes png, uint32_t width, uint32_t height) {
    PutBe32(png, 16, width);
    PutBe32(png, 20, height);
    PutBe32(png, 29, Crc32(png.data() + 12, 17)); // over "IHDR" and its 13 bytes
    return png;
}

// The offset of the first baseline or progressive frame header in a JPEG.
size_t JpegFrame(const Bytes& jpeg) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            return i;
        }
    }
    throw std::runtime_error("no frame header in the JPEG fixture");
}

// The JPEG with its frame's height and width replaced.
Bytes JpegWithSize(Bytes jpeg, uint32_t width, uint32_t height) {
    const size_t frame = JpegFrame(jpeg);
    PutBe16(jpeg, frame + 5, height);
    PutBe16(jpeg, frame + 7, width);
    return jpeg;
}

// The first `keep` bytes.
Bytes Cut(const Bytes& bytes, size_t keep) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
}

// A copy with one byte flipped at `offset`.
Bytes Flip(Bytes bytes, size_t offset) {
    bytes[offset] ^= 0xFFu;
    return bytes;
}

struct Seed {
    std::string name;
    Bytes bytes;
};

// The BMP seeds: every depth and compression, both row orders, then bad ones.
void AddBmps(std::vector<Seed>& seeds) {
    const auto four = image_test::Pattern({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u});
    const auto two = image_test::Pattern({0xFF000000u, 0xFFFFFFFFu});
    const auto alpha = image_test::Pattern({0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFF000000u});
    seeds.push_back({"bmp1.bmp", MakeBmp(two, BmpKind{.bits = 1})});
    seeds.push_back({"bmp4.bmp", MakeBmp(four, BmpKind{.bits = 4})});
    seeds.push_back({"bmp8.bmp", MakeBmp(four, BmpKind{.bits = 8})});
    seeds.push_back({"bmp16.bmp", MakeBmp(four, BmpKind{.bits = 16})});
    seeds.push_back({"bmp16_565.bmp", MakeBmp(four, BmpKind{.bits = 16, .compression = 3})});
    seeds.push_back({"bmp24.bmp", MakeBmp(four, BmpKind{.bits = 24})});
    seeds.push_back({"bmp32.bmp", MakeBmp(alpha, BmpKind{.bits = 32, .unused = 0x80})});
    seeds.push_back({"bmp_rle4.bmp", MakeBmp(four, BmpKind{.bits = 4, .compression = 2})});
    seeds.push_back({"bmp_rle8.bmp", MakeBmp(four, BmpKind{.bits = 8, .compression = 1})});
    seeds.push_back({"bmp_topdown.bmp", MakeBmp(four, BmpKind{.bits = 24, .topDown = true})});
    seeds.push_back({"bmp_core.bmp", MakeBmp(four, BmpKind{.bits = 8, .core = true})});
    const Bytes base = MakeBmp(four, BmpKind{.bits = 24});
    Bytes huge = base;
    PutLe(huge, 18, 0x7FFFFFFFu, 4);
    Bytes zero = base;
    PutLe(zero, 18, 0, 4);
    seeds.push_back({"bad_bmp_huge.bmp", huge});
    seeds.push_back({"bad_bmp_zero_width.bmp", zero});
    seeds.push_back({"bad_bmp_truncated.bmp", Cut(base, base.size() / 2)});
    const Bytes rle = MakeBmp(four, BmpKind{.bits = 8, .compression = 1});
    seeds.push_back({"bad_bmp_rle8_truncated.bmp", Cut(rle, rle.size() - 3)});
}

// The TGA seeds: mapped, true-colour and grey, raw and run-length, then bad.
void AddTgas(std::vector<Seed>& seeds) {
    const auto four = image_test::Pattern({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u});
    const auto alpha = image_test::Pattern({0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFF000000u});
    seeds.push_back({"tga_mapped.tga", MakeTga(four, TgaKind{.type = 1, .depth = 8})});
    seeds.push_back({"tga16.tga", MakeTga(four, TgaKind{.type = 2, .depth = 16})});
    seeds.push_back({"tga24.tga", MakeTga(four, TgaKind{.type = 2, .depth = 24})});
    seeds.push_back({"tga32.tga", MakeTga(alpha, TgaKind{.type = 2, .depth = 32})});
    seeds.push_back({"tga_grey.tga", MakeTga(four, TgaKind{.type = 3, .depth = 8})});
    seeds.push_back({"tga_rle_mapped.tga", MakeTga(four, TgaKind{.type = 9, .depth = 8})});
    seeds.push_back({"tga_rle24.tga", MakeTga(four, TgaKind{.type = 10, .depth = 24})});
    seeds.push_back({"tga_rle32.tga", MakeTga(alpha, TgaKind{.type = 10, .depth = 32})});
    seeds.push_back(
        {"tga_topdown.tga", MakeTga(four, TgaKind{.type = 2, .depth = 24, .topDown = true})});
    const Bytes base = MakeTga(four, TgaKind{.type = 2, .depth = 24});
    Bytes huge = base;
    PutLe(huge, 12, 0xFFFFu, 2);
    Bytes zero = base;
    PutLe(zero, 12, 0, 2);
    seeds.push_back({"bad_tga_huge.tga", huge});
    seeds.push_back({"bad_tga_zero_width.tga", zero});
    seeds.push_back({"bad_tga_truncated.tga", Cut(base, base.size() - 5)});
    const Bytes rle = MakeTga(four, TgaKind{.type = 10, .depth = 24});
    seeds.push_back({"bad_tga_rle_truncated.tga", Cut(rle, rle.size() - 2)});
}

// The PNG and JPEG seeds: the fixtures as they are, then damaged copies.
void AddFixtures(const fs::path& fixtures, std::vector<Seed>& seeds) {
    for (const char* name : {"grey.png", "palette.png", "rgb.png", "rgba.png", "interlaced.png",
                             "baseline.jpg", "progressive.jpg"}) {
        seeds.push_back({name, image_test::ReadFile(fixtures / name)});
    }
    const Bytes png = image_test::ReadFile(fixtures / "rgb.png");
    seeds.push_back({"bad_png_truncated.png", Cut(png, png.size() - 20)});
    seeds.push_back({"bad_png_crc.png", Flip(png, 30)});
    seeds.push_back({"bad_png_huge.png", PngWithSize(png, 0x7FFFFFFFu, 0x7FFFFFFFu)});
    seeds.push_back({"bad_png_zero_width.png", PngWithSize(png, 0, 3)});
    const Bytes jpeg = image_test::ReadFile(fixtures / "baseline.jpg");
    seeds.push_back({"bad_jpeg_truncated.jpg", Cut(jpeg, jpeg.size() / 2)});
    seeds.push_back({"bad_jpeg_huge.jpg", JpegWithSize(jpeg, 0xFFFFu, 0xFFFFu)});
    seeds.push_back({"bad_jpeg_zero_width.jpg", JpegWithSize(jpeg, 0, 16)});
    seeds.push_back({"bad_empty", {}});
}

} // namespace

// Writes every seed into the output folder.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_corpus <fixtures folder> <output folder>\n");
        return 2;
    }
    try {
        std::vector<Seed> seeds;
        AddBmps(seeds);
        AddTgas(seeds);
        AddFixtures(argv[1], seeds);
        fs::create_directories(argv[2]);
        for (const Seed& seed : seeds) {
            image_test::WriteFile(fs::path(argv[2]) / seed.name, seed.bytes);
        }
        std::printf("wrote %zu seeds to %s\n", seeds.size(), argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_corpus: %s\n", error.what());
        return 1;
    }
    return 0;
}
