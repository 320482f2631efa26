// Reading a file of the program's folder in the browser: the page fetches it
// from its server (web/files.js), with the desktop's reasons for a file that
// is missing, refused, too large or empty.
#include <new>
#include <string>
#include <vector>

#include "platform/image/file.h"
#include "platform/image/image.h"
#include "platform/system/read_file.h"
#include "platform/web/page_calls.h"

namespace platform {

namespace {

constexpr int32_t kMaxReasonBytes = 1024;
constexpr int kNotFound = -1;
constexpr int kDenied = -2;
constexpr int kTooLarge = -3;

// Sets "<url>: <reason>" and returns `code`.
HRESULT Fail(HRESULT code, const std::string& path, const std::string& reason,
             std::string& message) {
    message = image::FullPath(path) + ": " + reason;
    return code;
}

// The page's words for the failed read.
std::string PageReason() {
    std::string reason(kMaxReasonBytes, '\0');
    stickgame_web_reason(reason.data(), kMaxReasonBytes);
    reason.resize(reason.find('\0'));
    return reason;
}

} // namespace

// Fetches the file at `path` (a URL) whole.
HRESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& message) {
    if (path.empty()) {
        return Fail(E_INVALIDARG, path, "no file name given", message);
    }
    if (path.find('\0') != std::string::npos) {
        return Fail(E_INVALIDARG, path, "path contains a NUL character", message);
    }
    const int size = stickgame_web_read(path.c_str(), static_cast<double>(image::kMaxFileSize));
    switch (size) {
    case kNotFound:
        return Fail(E_FILENOTFOUND, path, PageReason(), message);
    case kDenied:
        return Fail(E_ACCESSDENIED, path, PageReason(), message);
    case kTooLarge:
        return Fail(E_OUTOFMEMORY, path, PageReason(), message);
    default:
        if (size < 0) {
            return Fail(E_FAIL, path, PageReason(), message);
        }
        break;
    }
    if (size == 0) {
        return Fail(D3DXERR_INVALIDDATA, path, "empty file", message);
    }
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        PageReason(); // lets the page drop the bytes
        return Fail(E_OUTOFMEMORY, path, "out of memory for " + std::to_string(size) + " bytes",
                    message);
    }
    stickgame_web_read_copy(bytes.data());
    return S_OK;
}

namespace image {

// A URL names its file in full: as given, NUL bytes shown as \0.
std::string FullPath(const std::string& path) {
    std::string shown;
    for (const char c : path) {
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return shown.empty() ? "(empty path)" : shown;
}

} // namespace image

} // namespace platform
