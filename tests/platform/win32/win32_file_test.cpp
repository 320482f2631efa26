// Files read with CreateFileW: a path with spaces, accents and CJK letters
// reads whole, and each failure names the full path with its kind.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/read_file.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A fresh folder under the system's temporary one, named as a player might,
// and by the test: ctest runs the tests of this file side by side, and two
// of them making and removing one folder at once made one spin for minutes.
class Win32File : public testing::Test {
  protected:
    void SetUp() override {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / fs::path(u8"stick game \u00E9t\u00E9 \u68D2\u4EBA " +
                                                      std::u8string(test.begin(), test.end()));
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        std::ofstream(folder / "stick.bmp", std::ios::binary) << "BM0123456789";
        std::ofstream(folder / "empty", std::ios::binary).flush();
    }
    void TearDown() override { fs::remove_all(folder); }

    // The path as the program holds paths: UTF-8.
    std::string Path(const char* name) const {
        const std::u8string text = (folder / name).u8string();
        return std::string(text.begin(), text.end());
    }

    fs::path folder;
};

TEST_F(Win32File, ReadsAWidePathWhole) {
    std::vector<uint8_t> bytes;
    LoadFailure failure;
    ASSERT_EQ(ReadWholeFile(Path("stick.bmp"), 1 << 20, bytes, failure), S_OK) << failure.reason;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BM0123456789");
    EXPECT_EQ(FullPath(Path("stick.bmp")), Path("stick.bmp"));
}

TEST_F(Win32File, FailuresNameTheFileAndTheirKind) {
    struct Case {
        const char* name;
        int64_t maxBytes;
        HRESULT code;
        LoadProblem kind;
    };
    for (const Case& c : {Case{"missing.bmp", 1 << 20, E_FILENOTFOUND, LoadProblem::kMissing},
                          Case{"no\\such.bmp", 1 << 20, E_FILENOTFOUND, LoadProblem::kMissing},
                          Case{"sub", 1 << 20, E_ACCESSDENIED, LoadProblem::kFolder},
                          Case{"empty", 1 << 20, D3DXERR_INVALIDDATA, LoadProblem::kNotAnImage},
                          Case{"stick.bmp", 4, E_OUTOFMEMORY, LoadProblem::kTooLarge}}) {
        std::vector<uint8_t> bytes;
        LoadFailure failure;
        EXPECT_EQ(ReadWholeFile(Path(c.name), c.maxBytes, bytes, failure), c.code) << c.name;
        EXPECT_EQ(failure.kind, c.kind) << c.name << ": " << failure.reason;
        EXPECT_EQ(failure.path, Path(c.name)) << c.name;
        EXPECT_FALSE(failure.reason.empty()) << c.name;
    }
}

} // namespace
