// The refusals every backend's ReadWholeFile shares: their codes, kinds and
// words, the sizes just inside and outside what the loader takes, and a file
// that shrank; and the path as every FullPath shows it.
#include "platform/system/read_checks.h"
#include "platform/system/read_file.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct Case {
    const char* name;
    std::string path;
    int64_t size; // checked against at most 100 bytes
    HRESULT code;
    LoadProblem kind;
    std::string reason;
};

TEST(ReadChecks, RefuseWhatNoHostReads) {
    const std::string nul("a\0b", 3);
    for (const Case& c : {
             Case{"one byte", "a.bmp", 1, S_OK, LoadProblem::kOther, ""},
             Case{"at most", "a.bmp", 100, S_OK, LoadProblem::kOther, ""},
             Case{"empty path", "", 1, E_INVALIDARG, LoadProblem::kUnreadable,
                  "no file name given"},
             Case{"NUL in the path", nul, 1, E_INVALIDARG, LoadProblem::kUnreadable,
                  "path contains a NUL character"},
             Case{"empty file", "a.bmp", 0, D3DXERR_INVALIDDATA, LoadProblem::kNotAnImage,
                  "empty file"},
             Case{"one byte too many", "a.bmp", 101, E_OUTOFMEMORY, LoadProblem::kTooLarge,
                  "file too large (101 bytes, at most 100)"},
         }) {
        LoadFailure failure;
        HRESULT result = CheckPathToRead(c.path, failure);
        if (Succeeded(result)) {
            result = CheckSizeToRead(c.path, c.size, 100, failure);
        }
        EXPECT_EQ(result, c.code) << c.name;
        EXPECT_EQ(failure.code, c.code) << c.name;
        EXPECT_EQ(failure.kind, c.kind) << c.name;
        EXPECT_EQ(failure.reason, c.reason) << c.name;
        EXPECT_EQ(failure.path, Failed(c.code) ? FullPath(c.path) : "") << c.name;
    }
}

// A file that ends before the size it was opened with is damaged.
TEST(ReadChecks, RefuseAFileThatShrank) {
    LoadFailure failure;
    EXPECT_EQ(RefuseShrunkRead("a.bmp", 60, 100, failure), D3DXERR_INVALIDDATA);
    EXPECT_EQ(failure.kind, LoadProblem::kDamaged);
    EXPECT_EQ(Describe(failure),
              FullPath("a.bmp") + ": file shrank while being read (60 of 100 bytes)");
}

// Before a host names the file in full, a NUL byte is written out and an
// empty path named as one.
TEST(ReadChecks, ShowThePath) {
    EXPECT_EQ(ShownPath(std::string("a\0b\0", 4)), "a\\0b\\0");
    EXPECT_EQ(ShownPath(""), "(empty path)");
    EXPECT_EQ(ShownPath("stick.bmp"), "stick.bmp");
}

} // namespace
} // namespace platform
