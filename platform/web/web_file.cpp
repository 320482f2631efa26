// The browser's ReadWholeFile: the page fetches the file from its server
// (web/files.js) and says what kind of failure it met as a number, with the
// desktop's words for a file that is missing, refused or too large; the path
// and an empty file are refused by the checks every backend shares
// (platform/system/read_checks.h). A URL names its file in full, so FullPath
// shows it as given.
#include <string>
#include <vector>

#include "platform/system/read_checks.h"
#include "platform/system/read_file.h"
#include "platform/web/page_calls.h"
#include "platform/web/task_time.h"

namespace platform {

namespace {

constexpr int32_t kMaxReasonBytes = 1024;

// Fills in the failure for the file at `path` and returns `code`.
HRESULT Fail(HRESULT code, LoadProblem kind, const std::string& path, std::string reason,
             LoadFailure& failure) {
    failure.path = FullPath(path);
    return FailLoad(failure, code, kind, std::move(reason));
}

// The page's words for the failed read.
std::string PageReason() {
    std::string reason(kMaxReasonBytes, '\0');
    stickgame_web_reason(reason.data(), kMaxReasonBytes);
    reason.resize(reason.find('\0'));
    return reason;
}

// The failure the page reported for `path` as `refusal` (below 0).
HRESULT PageRefusal(int refusal, const std::string& path, LoadFailure& failure) {
    switch (refusal) {
    case kWebReadNotFound:
        return Fail(E_FILENOTFOUND, LoadProblem::kMissing, path, PageReason(), failure);
    case kWebReadDenied:
        return Fail(E_ACCESSDENIED, LoadProblem::kUnreadable, path, PageReason(), failure);
    case kWebReadTooLarge:
        return Fail(E_OUTOFMEMORY, LoadProblem::kTooLarge, path, PageReason(), failure);
    case kWebReadFailed:
        return Fail(E_FAIL, LoadProblem::kUnreadable, path, PageReason(), failure);
    default:
        return Fail(E_FAIL, LoadProblem::kUnreadable, path,
                    "the page's reader gave the unknown result " + std::to_string(refusal) + " (" +
                        PageReason() + ")",
                    failure);
    }
}

} // namespace

// Fetches the file at `path` (a URL) whole.
HRESULT ReadWholeFile(const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes,
                      LoadFailure& failure) {
    HRESULT result = CheckPathToRead(path, failure);
    if (Failed(result)) {
        return result;
    }
    const int size = stickgame_web_read(path.c_str(), static_cast<double>(maxBytes));
    task_time::Forget();
    if (size < 0) {
        return PageRefusal(size, path, failure);
    }
    result = CheckSizeToRead(path, size, maxBytes, failure);
    if (Succeeded(result)) {
        result = MakeRoomToRead(path, static_cast<size_t>(size), bytes, failure);
    }
    if (Failed(result)) {
        PageReason(); // lets the page drop the bytes
        return result;
    }
    stickgame_web_read_copy(bytes.data());
    return S_OK;
}

// A URL as given, NUL bytes shown as \0.
std::string FullPath(const std::string& path) {
    return ShownPath(path);
}

} // namespace platform
