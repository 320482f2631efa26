// Bad files are refused with a negative code, the file's full path, a reason
// and the kind of fault, before the decoder sees anything it would misread.
// The kind comes from the reader or the check that met the fault; the table
// gives it for every case, from the POSIX reader, the header checks and the
// decoders.
#include <algorithm>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/image/header.h"
#include "platform/image/image.h"
#include "tests/platform/image/encode.h"

namespace {

using namespace platform;
using namespace image_test;
using enum LoadProblem;
namespace fs = std::filesystem;

// The game's request: point scaling, opaque black keyed out.
const image::TextureRequest kGame{.filter = image::ScaleFilter::Point, .colorKey = 0xFF000000};

// Makes the bad file (or path) in the test's folder and returns its path.
using Maker = std::function<fs::path(const fs::path& folder)>;

// One row of the table: make builds the fault on disk when the test runs, and the other fields say
// how the load must fail. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct BadCase {
    std::string name;
    Maker make;
    HRESULT code;
    LoadProblem kind;
    std::string reason; // the failure's reason must hold this
};

// GoogleTest prints the parameter of a failing test through this, so the output shows the case's
// name.
std::ostream& operator<<(std::ostream& out, const BadCase& c) {
    return out << c.name;
}

Bytes Fixture(const std::string& name) {
    return ReadFile(fs::path(IMAGE_FIXTURES) / name);
}

Picture Sample() {
    return Pattern({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
}

// A file holding `bytes`.
Maker Holding(std::function<Bytes()> bytes) {
    // The lambda keeps the byte maker and runs it only when the test calls it, so filling kCases
    // neither reads a fixture nor encodes a picture.
    return [bytes](const fs::path& folder) {
        const fs::path path = folder / "picture";
        WriteFile(path, bytes());
        return path;
    };
}

// The first `count` bytes of `bytes` (negative: all but the last -count).
std::function<Bytes()> Cut(std::function<Bytes()> bytes, long count) {
    return [bytes, count] {
        Bytes b = bytes();
        // A count of -20 on 300 bytes leaves 280. A negative count must not exceed the size, or
        // the unsigned subtraction wraps; a positive count above the size would lengthen the file
        // with zeros instead of cutting it.
        b.resize(count >= 0 ? size_t(count) : b.size() - size_t(-count));
        return b;
    };
}

// `bytes` with `patch` written over it from `offset` (negative: from the end).
std::function<Bytes()> Patched(std::function<Bytes()> bytes, long offset, Bytes patch) {
    return [bytes, offset, patch] {
        Bytes b = bytes();
        // An offset of -13 on 300 bytes gives 287. The patch overwrites and does not insert, so
        // offset plus patch length must stay inside the file.
        const size_t at = offset >= 0 ? size_t(offset) : b.size() - size_t(-offset);
        std::copy(patch.begin(), patch.end(), b.begin() + long(at));
        return b;
    };
}

// `bytes` with `patch` over the start-of-frame segment's height and width.
std::function<Bytes()> JpegFrame(Bytes size) {
    return [size] {
        Bytes b = Fixture("baseline.jpg");
        const Bytes sof0 = {0xFF, 0xC0};
        const auto at = std::search(b.begin(), b.end(), sof0.begin(), sof0.end());
        // The marker takes 2 bytes, the segment length 2 and the sample precision 1, so the height
        // starts at 5 and the width at 7. Two bytes in size change the height alone, four change
        // both, high byte first: 0x13, 0x88 is 5000. The fixture must hold an FF C0 marker, since
        // a failed search is not checked.
        std::copy(size.begin(), size.end(), at + 5);
        return b;
    };
}

// These are callables and not byte arrays, so Cut and Patched can wrap them and each case gets a
// fresh copy to spoil.
const auto kBmp8 = [] { return MakeBmp(Sample(), {.bits = 8}); };
const auto kBmp24 = [] { return MakeBmp(Sample(), {.bits = 24}); };
const auto kRle8 = [] { return MakeBmp(Sample(), {.bits = 8, .compression = 1}); };
const auto kTga = [] { return MakeTga(Sample(), {.type = 2, .depth = 24}); };
const auto kTgaRle = [] { return MakeTga(Sample(), {.type = 10, .depth = 24}); };
const auto kPng = [] { return Fixture("rgb.png"); };
const auto kJpeg = [] { return Fixture("baseline.jpg"); };
// Gives a file whose signature is right and whose remaining bytes, up to 64 in all, are 0xAB. The
// format is thus recognised and the fault has to be found in the header that follows.
const auto kGarbage = [](Bytes magic) {
    return [magic] {
        Bytes b = magic;
        b.resize(64, 0xAB);
        return b;
    };
};

// A "BM" file header and the start of an info header claiming `width` x `height`.
std::function<Bytes()> BmpClaiming(uint32_t width, uint32_t height) {
    return [width, height] {
        // The first 14 bytes are the file header with a size of 30 and a data offset of 54; the
        // next 4 give an info header of 40 bytes.
        Bytes b = {'B', 'M', 30, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
        for (const uint32_t v : {width, height}) {
            // BMP numbers are little-endian: 100000 is 0x000186A0 and is written A0 86 01 00. A
            // negative height passed as uint32_t keeps its two's complement bits, so -5000 reads
            // back as a top-down picture of 5000 rows.
            b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
        }
        // One plane and 24 bits end the file at byte 30, inside the info header. The cases built
        // from this expect the size complaint, so the dimensions must be checked before the
        // missing rest is reported.
        b.insert(b.end(), {1, 0, 24, 0});
        return b;
    };
}

fs::path Missing(const fs::path& folder) {
    return folder / "missing.bmp";
}

fs::path Folder(const fs::path& folder) {
    fs::create_directory(folder / "sub");
    return folder / "sub";
}

fs::path ThroughFile(const fs::path& folder) {
    // A path that goes on past a regular file makes POSIX calls fail with ENOTDIR, a different
    // error from a missing name, though the table expects the same code and kind for both.
    WriteFile(folder / "file", kBmp24());
    return folder / "file" / "x";
}

fs::path Fifo(const fs::path& folder) {
    const fs::path path = folder / "fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
    // reader that opened it plainly would hang the test instead of failing it.
    if (mkfifo(path.c_str(), 0600) != 0) {
        throw std::runtime_error("mkfifo failed");
    }
    return path;
}

fs::path Loop(const fs::path& folder) {
    // Each link points to the other, so resolving either one ends in ELOOP. Creating a link does
    // not need its target to exist, which is why the first call works.
    fs::create_symlink(folder / "b", folder / "a");
    fs::create_symlink(folder / "a", folder / "b");
    return folder / "a";
}

fs::path Sparse(const fs::path& folder) {
    const fs::path path = folder / "huge.bmp";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    // Extending with ftruncate sets the length to 1 << 30, or 1073741824 bytes, without writing
    // them, so file systems with sparse files use hardly any disk. The limit in the expected
    // reason is 83886080, so the length alone must cause the refusal.
    if (fd < 0 || ::ftruncate(fd, 1L << 30) != 0 || ::close(fd) != 0) {
        throw std::runtime_error("cannot make the sparse file");
    }
    return path;
}

// Patch offsets follow the formats. In BMP, 10 is the data offset, 18 the width and 28 the depth.
// In PNG, the width is at 16, after 8 signature bytes and the chunk's length and type. IEND takes
// the last 12 bytes, so a cut of 12 removes just that chunk and offset -13 hits the last CRC byte
// of the IDAT before it. In TGA, 12 is the width and 17 the descriptor. Patching a PNG's size also
// spoils the IHDR checksum, yet the size must be the reason given.
const std::vector<BadCase> kCases = {
    {"missing", Missing, E_FILENOTFOUND, kMissing, "file not found"},
    {"folder", Folder, E_ACCESSDENIED, kFolder, "is a folder"},
    {"through_a_file", ThroughFile, E_FILENOTFOUND, kMissing, "a part of the path is not a folder"},
    {"fifo", Fifo, E_ACCESSDENIED, kUnreadable, "is not a regular file"},
    {"symlink_loop", Loop, E_FILENOTFOUND, kMissing, "too many levels of symbolic links"},
    {"sparse_1g", Sparse, E_OUTOFMEMORY, kTooLarge,
     "file too large (1073741824 bytes, at most 83886080)"},
    {"empty", Holding([] { return Bytes{}; }), D3DXERR_INVALIDDATA, kNotAnImage, "empty file"},
    {"one_byte", Holding([] { return Bytes{'B'}; }), D3DXERR_INVALIDDATA, kNotAnImage,
     "not an image (unknown format)"},
    {"text", Holding([] { return Bytes(40, 'x'); }), D3DXERR_INVALIDDATA, kNotAnImage,
     "not an image (unknown format)"},
    // BMP
    {"bmp_cut_10", Holding(Cut(kBmp24, 10)), D3DXERR_INVALIDDATA, kDamaged, "truncated BMP header"},
    {"bmp_cut_24", Holding(Cut(kBmp24, 24)), D3DXERR_INVALIDDATA, kDamaged, "truncated BMP header"},
    {"bmp_cut_40", Holding(Cut(kBmp24, 40)), D3DXERR_INVALIDDATA, kDamaged, "truncated BMP header"},
    {"bmp_cut_palette", Holding(Cut(kBmp8, 60)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated BMP palette"},
    {"bmp_cut_rows", Holding(Cut(kBmp24, -1)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated BMP pixel data"},
    {"bmp_cut_runs", Holding(Cut(kRle8, -2)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated BMP run-length data"},
    {"bmp_garbage", Holding(kGarbage({'B', 'M'})), D3DXERR_INVALIDDATA, kDamaged,
     "unknown BMP info header size"},
    {"bmp_huge", Holding(BmpClaiming(100000, 100000)), D3DXERR_INVALIDDATA, kTooLarge,
     "100000 x 100000 is larger than 4096 x 4096"},
    {"bmp_huge_top_down", Holding(BmpClaiming(8, uint32_t(-5000))), D3DXERR_INVALIDDATA, kTooLarge,
     "8 x 5000 is larger than 4096 x 4096"},
    {"bmp_zero_width", Holding(Patched(kBmp24, 18, {0, 0, 0, 0})), D3DXERR_INVALIDDATA, kDamaged,
     "picture has zero width"},
    {"bmp_depth_7", Holding(Patched(kBmp24, 28, {7})), D3DXERR_INVALIDDATA, kDamaged,
     "unsupported BMP depth of 7 bits"},
    {"bmp_data_offset", Holding(Patched(kBmp24, 10, {0xFF, 0xFF, 0, 0})), D3DXERR_INVALIDDATA,
     kDamaged, "BMP pixel data offset 65535 is outside the file"},
    // PNG
    {"png_cut_4", Holding(Cut(kPng, 4)), D3DXERR_INVALIDDATA, kDamaged, "truncated PNG signature"},
    {"png_cut_20", Holding(Cut(kPng, 20)), D3DXERR_INVALIDDATA, kDamaged, "truncated PNG header"},
    {"png_cut_data", Holding(Cut(kPng, -20)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated PNG chunk IDAT"},
    {"png_no_end", Holding(Cut(kPng, -12)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated PNG (no IEND chunk)"},
    {"png_garbage", Holding(kGarbage({0x89, 'P', 'N', 'G', 13, 10, 26, 10})), D3DXERR_INVALIDDATA,
     kDamaged, "PNG does not start with an IHDR chunk"},
    {"png_bad_crc", Holding(Patched(kPng, -13, {0x00})), D3DXERR_INVALIDDATA, kDamaged,
     "PNG chunk IDAT at byte 33 has a bad CRC"},
    {"png_huge", Holding(Patched(kPng, 16, {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0})),
     D3DXERR_INVALIDDATA, kTooLarge, "100000 x 100000 is larger than 4096 x 4096"},
    {"png_zero_width", Holding(Patched(kPng, 16, {0, 0, 0, 0})), D3DXERR_INVALIDDATA, kDamaged,
     "picture has zero width"},
    // JPEG
    {"jpeg_cut_3", Holding(Cut(kJpeg, 3)), D3DXERR_INVALIDDATA, kDamaged, "truncated JPEG header"},
    {"jpeg_cut_100", Holding(Cut(kJpeg, 100)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated JPEG header"},
    {"jpeg_cut_scan", Holding(Cut(kJpeg, -20)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated JPEG data (no end-of-image mark)"},
    {"jpeg_garbage", Holding(kGarbage({0xFF, 0xD8, 0xFF})), D3DXERR_INVALIDDATA, kDamaged,
     "truncated JPEG header"},
    {"jpeg_huge", Holding(JpegFrame({0x13, 0x88, 0x13, 0x88})), D3DXERR_INVALIDDATA, kTooLarge,
     "5000 x 5000 is larger than 4096 x 4096"},
    {"jpeg_zero_height", Holding(JpegFrame({0, 0})), D3DXERR_INVALIDDATA, kDamaged,
     "picture has zero height"},
    // TGA
    {"tga_cut_header", Holding(Cut(kTga, 10)), D3DXERR_INVALIDDATA, kNotAnImage,
     "not an image (unknown format)"},
    {"tga_cut_rows", Holding(Cut(kTga, -1)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated TGA pixel data"},
    {"tga_cut_runs", Holding(Cut(kTgaRle, -1)), D3DXERR_INVALIDDATA, kDamaged,
     "truncated TGA run-length data"},
    {"tga_huge", Holding(Patched(kTga, 12, {0xFF, 0xFF, 0xFF, 0xFF})), D3DXERR_INVALIDDATA,
     kTooLarge, "65535 x 65535 is larger than 4096 x 4096"},
    {"tga_right_to_left", Holding(Patched(kTga, 17, {0x10})), D3DXERR_INVALIDDATA, kDamaged,
     "TGA with rows stored right to left is not supported"},
    {"tga_zero_width", Holding(Patched(kTga, 12, {0, 0})), D3DXERR_INVALIDDATA, kDamaged,
     "picture has zero width"},
};

class BadInput : public testing::TestWithParam<BadCase> {
  protected:
    // GoogleTest makes a new fixture for each case, so files made by one case do not meet those of
    // another.
    TempFolder folder_;
};

TEST_P(BadInput, IsRefusedWithPathReasonAndKind) {
    const BadCase& c = GetParam();
    const fs::path path = c.make(folder_.path());
    image::TextureImage out;
    out.fileWidth = 7; // must survive the failure
    LoadFailure failure;
    EXPECT_EQ(image::LoadTextureImage(path.string(), kGame, out, failure), c.code)
        << failure.reason;
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.kind, c.kind) << failure.reason;
    EXPECT_EQ(failure.path, path.string());
    // Only a part of the reason is compared, so a message may carry more detail around the
    // expected words. Code, kind and path must match exactly.
    EXPECT_NE(failure.reason.find(c.reason), std::string::npos) << failure.reason;
    EXPECT_EQ(out.fileWidth, 7);
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             return info.param.name;
                         });

// A relative path is shown made absolute; an empty path or one with a NUL is refused.
TEST(BadPath, FailuresNameTheFullPath) {
    image::TextureImage out;
    // The same failure object serves all three calls, so each refusal has to replace what the one
    // before it left there.
    LoadFailure failure;
    EXPECT_EQ(image::LoadTextureImage("no-such-picture.bmp", kGame, out, failure), E_FILENOTFOUND);
    EXPECT_EQ(Describe(failure),
              (fs::current_path() / "no-such-picture.bmp").string() + ": file not found");
    EXPECT_EQ(image::LoadTextureImage("", kGame, out, failure), E_INVALIDARG);
    EXPECT_EQ(Describe(failure), "(empty path): no file name given");
    EXPECT_EQ(failure.kind, kUnreadable);
    // The explicit length of 3 keeps the NUL inside the string; built from the literal alone it
    // would end after "a". The description must show the NUL as a visible backslash and zero.
    EXPECT_EQ(image::LoadTextureImage(std::string("a\0b", 3), kGame, out, failure), E_INVALIDARG);
    EXPECT_EQ(Describe(failure),
              (fs::current_path() / "a\\0b").string() + ": path contains a NUL character");
}

// A host's decoder that gives a picture of another size than the header
// said is refused as damaged; one of the header's size passes.
TEST(DecodedSize, OnlyTheHeadersSizePasses) {
    const image::Header header{.format = image::Format::Png, .width = 4, .height = 2};
    LoadFailure failure;
    EXPECT_EQ(image::CheckDecodedSize(header, 4, 2, failure), S_OK);
    // Swapped sides give the same 8 texels as the header, so comparing only the number of texels
    // would let this through. Width and height must each match.
    EXPECT_EQ(image::CheckDecodedSize(header, 2, 4, failure), D3DXERR_INVALIDDATA);
    EXPECT_EQ(failure.kind, kDamaged);
    EXPECT_EQ(failure.reason, "PNG decoder gave 2 x 4 for a header of 4 x 2");
}

} // namespace
