// A failed load's code and message sort into the kind of fault a report
// names; the reason is read after the path, whatever the path holds.
#include <string>

#include <gtest/gtest.h>

#include "platform/image/problem.h"

namespace {

using namespace platform;
using image::LoadProblem;

struct Case {
    HRESULT code;
    const char* reason;
    LoadProblem kind;
};

TEST(LoadProblem, SortsEachCodeAndReason) {
    // A folder whose name looks like a reason must not be read as one.
    const std::string path = "/games/x: is a folder: empty file/stick.bmp";
    for (const Case& c : {
             Case{E_FILENOTFOUND, "file not found", LoadProblem::kMissing},
             Case{E_FILENOTFOUND, "too many levels of symbolic links", LoadProblem::kMissing},
             Case{E_ACCESSDENIED, "is a folder", LoadProblem::kFolder},
             Case{E_ACCESSDENIED, "is not a regular file", LoadProblem::kUnreadable},
             Case{E_ACCESSDENIED, "cannot be read (Permission denied)", LoadProblem::kUnreadable},
             Case{E_FAIL, "cannot be read (Input/output error)", LoadProblem::kUnreadable},
             Case{E_TOOMANYOPENFILES, "cannot be opened (Too many open files)",
                  LoadProblem::kTooManyOpenFiles},
             Case{E_OUTOFMEMORY, "file too large (1073741824 bytes, at most 83886080)",
                  LoadProblem::kTooLarge},
             Case{E_OUTOFMEMORY, "out of memory for 1000 bytes", LoadProblem::kOutOfMemory},
             Case{D3DXERR_INVALIDDATA, "empty file", LoadProblem::kNotAnImage},
             Case{D3DXERR_INVALIDDATA, "not an image (unknown format)", LoadProblem::kNotAnImage},
             Case{D3DXERR_INVALIDDATA, "100000 x 100000 is larger than 4096 x 4096",
                  LoadProblem::kTooLarge},
             Case{D3DXERR_INVALIDDATA, "truncated PNG header", LoadProblem::kDamaged},
             Case{D3DERR_INVALIDCALL, "unsupported filter", LoadProblem::kOther},
         }) {
        EXPECT_EQ(image::ProblemOf(c.code, path, path + ": " + c.reason), c.kind) << c.reason;
    }
    EXPECT_EQ(image::ProblemOf(E_ACCESSDENIED, path, path + ": cannot be read (x)"),
              LoadProblem::kUnreadable);
}

} // namespace
