// Tiny test pictures written byte by byte as BMP and TGA files, and a
// temporary folder for files a test writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace image_test {

using Bytes = std::vector<uint8_t>;

// A picture as palette indices; texel (x, y) is palette[index[y * width + x]].
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> index;
    std::vector<uint32_t> palette; // 0xAARRGGBB
    uint32_t At(int32_t x, int32_t y) const { return palette[index[y * width + x]]; }
};

// 5 x 3 texels of `palette`, index (x / 2 + y) % palette size: runs of two.
Picture Pattern(std::vector<uint32_t> palette);

// How to write a BMP: depth, compression (0 plain, 1 RLE8, 2 RLE4, 3
// bitfields 5-6-5), row order, header kind (12-byte core or 40-byte info) and
// the unused fourth byte of a 32-bit texel.
struct BmpKind {
    int bits = 24;
    uint32_t compression = 0;
    bool topDown = false;
    bool core = false;
    uint8_t unused = 0;
};
Bytes MakeBmp(const Picture& picture, const BmpKind& kind);

// How to write a TGA: image type (1 mapped, 2 true-colour, 3 grey, +8 for
// run-length), depth (8 for mapped and grey; 16, 24 or 32) and row order.
struct TgaKind {
    uint8_t type = 2;
    uint8_t depth = 24;
    bool topDown = false;
};
Bytes MakeTga(const Picture& picture, const TgaKind& kind);

// Writes `bytes` to `path`.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// Reads the whole file at `path`.
Bytes ReadFile(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed when dropped.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace image_test
