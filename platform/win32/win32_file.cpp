// Reading a file whole on Windows: ReadWholeFile with CreateFileW, the path
// wide from end to end, and FullPath with GetFullPathNameW. The file is
// checked to be a file on disk of a size the loader takes (the checks every
// backend shares, platform/system/read_checks.h) before it is read, in a loop
// that rides out short reads; every failure names the file and says why,
// with its kind decided where the system answered.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/read_checks.h"
#include "platform/system/read_file.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

// The largest piece one ReadFile is asked for.
constexpr DWORD kMaxRead = 1u << 30;

// Fills in the failure for the file at `path` and returns `code`.
HRESULT Fail(HRESULT code, LoadProblem kind, const std::string& path, std::string reason,
             LoadFailure& failure) {
    failure.path = FullPath(path);
    return FailLoad(failure, code, kind, std::move(reason));
}

// Whether `path` names a folder.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The failure of a CreateFileW that set `error`.
HRESULT OpenFailure(DWORD error, const std::wstring& wide, const std::string& path,
                    LoadFailure& failure) {
    const std::string opened = "cannot be opened (" + SystemMessage(error) + ")";
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return Fail(E_FILENOTFOUND, LoadProblem::kMissing, path, "file not found", failure);
    case ERROR_PATH_NOT_FOUND:
        return Fail(E_FILENOTFOUND, LoadProblem::kMissing, path, "a folder of the path is missing",
                    failure);
    case ERROR_ACCESS_DENIED:
        if (IsFolder(wide)) {
            return Fail(E_ACCESSDENIED, LoadProblem::kFolder, path, "is a folder", failure);
        }
        return Fail(E_ACCESSDENIED, LoadProblem::kUnreadable, path,
                    "cannot be read (" + SystemMessage(error) + ")", failure);
    case ERROR_SHARING_VIOLATION:
        return Fail(E_ACCESSDENIED, LoadProblem::kUnreadable, path, opened, failure);
    case ERROR_FILENAME_EXCED_RANGE:
        return Fail(E_INVALIDARG, LoadProblem::kUnreadable, path, "path too long", failure);
    case ERROR_INVALID_NAME:
        return Fail(E_INVALIDARG, LoadProblem::kUnreadable, path, opened, failure);
    case ERROR_TOO_MANY_OPEN_FILES:
        return Fail(E_TOOMANYOPENFILES, LoadProblem::kTooManyOpenFiles, path, opened, failure);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return Fail(E_OUTOFMEMORY, LoadProblem::kOutOfMemory, path, opened, failure);
    default:
        return Fail(E_FAIL, LoadProblem::kUnreadable, path, opened, failure);
    }
}

// An open handle, closed when dropped.
class OpenFile {
  public:
    explicit OpenFile(HANDLE handle) : handle_(handle) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_); // a handle only read from: closing it loses nothing
        }
    }
    HANDLE handle() const { return handle_; }

  private:
    HANDLE handle_;
};

// Checks the opened file is a file on disk of 1 to `maxBytes` bytes.
HRESULT CheckFile(const OpenFile& file, const std::string& path, int64_t maxBytes, size_t& size,
                  LoadFailure& failure) {
    if (::GetFileType(file.handle()) != FILE_TYPE_DISK) {
        return Fail(E_ACCESSDENIED, LoadProblem::kUnreadable, path, "is not a regular file",
                    failure);
    }
    LARGE_INTEGER length;
    if (::GetFileSizeEx(file.handle(), &length) == 0) {
        return Fail(E_FAIL, LoadProblem::kUnreadable, path,
                    "cannot be examined (" + SystemMessage(::GetLastError()) + ")", failure);
    }
    const HRESULT sized = CheckSizeToRead(path, length.QuadPart, maxBytes, failure);
    if (Failed(sized)) {
        return sized;
    }
    size = static_cast<size_t>(length.QuadPart);
    return S_OK;
}

// Reads exactly `bytes.size()` bytes.
HRESULT ReadAll(const OpenFile& file, const std::string& path, std::vector<uint8_t>& bytes,
                LoadFailure& failure) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD asked = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kMaxRead));
        DWORD got = 0;
        if (::ReadFile(file.handle(), bytes.data() + done, asked, &got, nullptr) == 0) {
            return Fail(E_FAIL, LoadProblem::kUnreadable, path,
                        "cannot be read (" + SystemMessage(::GetLastError()) + ")", failure);
        }
        if (got == 0) {
            return RefuseShrunkRead(path, done, bytes.size(), failure);
        }
        done += got;
    }
    return S_OK;
}

} // namespace

HRESULT ReadWholeFile(const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes,
                      LoadFailure& failure) {
    HRESULT result = CheckPathToRead(path, failure);
    if (Failed(result)) {
        return result;
    }
    const std::wstring wide = Wide(path);
    OpenFile file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.handle() == INVALID_HANDLE_VALUE) {
        return OpenFailure(::GetLastError(), wide, path, failure);
    }
    size_t size = 0;
    result = CheckFile(file, path, maxBytes, size, failure);
    if (Failed(result)) {
        return result;
    }
    result = MakeRoomToRead(path, size, bytes, failure);
    if (Failed(result)) {
        return result;
    }
    return ReadAll(file, path, bytes, failure);
}

// GetFullPathNameW of the path, NUL bytes shown as \0.
std::string FullPath(const std::string& path) {
    std::string shown = ShownPath(path);
    if (path.empty()) {
        return shown;
    }
    const std::wstring wide = Wide(shown);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return shown;
    }
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) {
        return shown;
    }
    full.resize(written);
    return Narrow(full);
}

} // namespace platform
