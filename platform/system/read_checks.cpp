// The refusals every backend's ReadWholeFile shares, and the path as shown.
#include "platform/system/read_checks.h"

#include <new>
#include <utility>

#include "platform/system/read_file.h"

namespace platform {

namespace {

// Fills in the failure for the file at `path` and returns `code`.
HRESULT Refuse(HRESULT code, LoadProblem kind, const std::string& path, std::string reason,
               LoadFailure& failure) {
    failure.path = FullPath(path);
    return FailLoad(failure, code, kind, std::move(reason));
}

} // namespace

// Refuses a path no host could open.
HRESULT CheckPathToRead(const std::string& path, LoadFailure& failure) {
    if (path.empty()) {
        return Refuse(E_INVALIDARG, LoadProblem::kUnreadable, path, "no file name given", failure);
    }
    if (path.find('\0') != std::string::npos) {
        return Refuse(E_INVALIDARG, LoadProblem::kUnreadable, path, "path contains a NUL character",
                      failure);
    }
    return S_OK;
}

// Refuses a file the loader does not take for its size.
HRESULT CheckSizeToRead(const std::string& path, int64_t size, int64_t maxBytes,
                        LoadFailure& failure) {
    if (size == 0) {
        return Refuse(D3DXERR_INVALIDDATA, LoadProblem::kNotAnImage, path, "empty file", failure);
    }
    if (size > maxBytes) {
        return Refuse(E_OUTOFMEMORY, LoadProblem::kTooLarge, path,
                      "file too large (" + std::to_string(size) + " bytes, at most " +
                          std::to_string(maxBytes) + ")",
                      failure);
    }
    return S_OK;
}

// Sizes the buffer the file is read into.
HRESULT MakeRoomToRead(const std::string& path, size_t size, std::vector<uint8_t>& bytes,
                       LoadFailure& failure) {
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Refuse(E_OUTOFMEMORY, LoadProblem::kOutOfMemory, path,
                      "out of memory for " + std::to_string(size) + " bytes", failure);
    }
    return S_OK;
}

// Refuses a file that ended before the size it had when it was opened.
HRESULT RefuseShrunkRead(const std::string& path, size_t done, size_t size, LoadFailure& failure) {
    return Refuse(D3DXERR_INVALIDDATA, LoadProblem::kDamaged, path,
                  "file shrank while being read (" + std::to_string(done) + " of " +
                      std::to_string(size) + " bytes)",
                  failure);
}

// The path with its NUL bytes written out.
std::string ShownPath(const std::string& path) {
    std::string shown;
    for (const char c : path) {
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return shown.empty() ? "(empty path)" : shown;
}

} // namespace platform
