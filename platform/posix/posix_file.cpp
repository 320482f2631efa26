// Reading a file whole with plain POSIX calls: the desktop's and the null
// backend's ReadWholeFile, and FullPath, which names a file made absolute.
//
// The file is opened without blocking (so a FIFO cannot hang the program),
// checked with fstat to be a regular file of a size the loader takes
// (platform/system/read_checks.h, as on every backend), and only then read,
// in a loop that rides out interrupted and short reads. Every failure names
// the file and says why, and what kind of fault it is, decided right where
// the system call answered.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/read_checks.h"
#include "platform/system/read_file.h"

namespace platform {

namespace {

// strerror_r comes in two kinds; these pick its text out of either.
[[maybe_unused]] const char* ErrorText(const char* result, const char* /*buffer*/) {
    return result;
}
[[maybe_unused]] const char* ErrorText(int result, const char* buffer) {
    return result == 0 ? buffer : "unknown error";
}

// The system's text for an errno value.
std::string SystemText(int error) {
    char buffer[256] = {};
    return ErrorText(strerror_r(error, buffer, sizeof buffer), buffer);
}

// Fills in the failure for the file at `path` and returns `code`.
HRESULT Fail(HRESULT code, LoadProblem kind, const std::string& path, std::string reason,
             LoadFailure& failure) {
    failure.path = FullPath(path);
    return FailLoad(failure, code, kind, std::move(reason));
}

// The failure of an open() that set `error`.
HRESULT OpenFailure(int error, const std::string& path, LoadFailure& failure) {
    const std::string opened = "cannot be opened (" + SystemText(error) + ")";
    switch (error) {
    case ENOENT:
        return Fail(E_FILENOTFOUND, LoadProblem::kMissing, path, "file not found", failure);
    case ENOTDIR:
        return Fail(E_FILENOTFOUND, LoadProblem::kMissing, path,
                    "a part of the path is not a folder", failure);
    case ELOOP:
        return Fail(E_FILENOTFOUND, LoadProblem::kMissing, path,
                    "too many levels of symbolic links", failure);
    case EACCES:
    case EPERM:
        return Fail(E_ACCESSDENIED, LoadProblem::kUnreadable, path,
                    "cannot be read (" + SystemText(error) + ")", failure);
    case ENAMETOOLONG:
        return Fail(E_INVALIDARG, LoadProblem::kUnreadable, path, "path too long", failure);
    case EMFILE:
    case ENFILE:
        return Fail(E_TOOMANYOPENFILES, LoadProblem::kTooManyOpenFiles, path, opened, failure);
    case ENOMEM:
        return Fail(E_OUTOFMEMORY, LoadProblem::kOutOfMemory, path, opened, failure);
    default:
        return Fail(E_FAIL, LoadProblem::kUnreadable, path, opened, failure);
    }
}

// An open descriptor, closed when dropped unless Close() was called.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_); // only on a path already failing; its result adds nothing
        }
    }
    int fd() const { return fd_; }

    // Closes the descriptor; 0, or the errno of a failed close.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int fd_;
};

// Checks the opened file is a regular file of 1 to `maxBytes` bytes.
HRESULT CheckFile(const OpenFile& file, const std::string& path, int64_t maxBytes, size_t& size,
                  LoadFailure& failure) {
    struct stat info = {};
    if (::fstat(file.fd(), &info) != 0) {
        return Fail(E_FAIL, LoadProblem::kUnreadable, path,
                    "cannot be examined (" + SystemText(errno) + ")", failure);
    }
    if (S_ISDIR(info.st_mode)) {
        return Fail(E_ACCESSDENIED, LoadProblem::kFolder, path, "is a folder", failure);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(E_ACCESSDENIED, LoadProblem::kUnreadable, path, "is not a regular file",
                    failure);
    }
    const HRESULT sized = CheckSizeToRead(path, info.st_size, maxBytes, failure);
    if (Failed(sized)) {
        return sized;
    }
    const int flags = ::fcntl(file.fd(), F_GETFL);
    if (flags < 0 || ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) { // blocking reads
        return Fail(E_FAIL, LoadProblem::kUnreadable, path,
                    "cannot be read (" + SystemText(errno) + ")", failure);
    }
    size = static_cast<size_t>(info.st_size);
    return S_OK;
}

// Reads exactly `bytes.size()` bytes, retrying interrupted and short reads.
HRESULT ReadAll(const OpenFile& file, const std::string& path, std::vector<uint8_t>& bytes,
                LoadFailure& failure) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Fail(E_FAIL, LoadProblem::kUnreadable, path,
                        "cannot be read (" + SystemText(errno) + ")", failure);
        }
        if (got == 0) {
            return RefuseShrunkRead(path, done, bytes.size(), failure);
        }
        done += static_cast<size_t>(got);
    }
    return S_OK;
}

} // namespace

// Opens, checks and reads the whole file into `bytes`.
HRESULT ReadWholeFile(const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes,
                      LoadFailure& failure) {
    HRESULT result = CheckPathToRead(path, failure);
    if (Failed(result)) {
        return result;
    }
    OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd() < 0) {
        return OpenFailure(errno, path, failure);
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
    result = ReadAll(file, path, bytes, failure);
    if (Failed(result)) {
        return result;
    }
    const int closeError = file.Close();
    if (closeError != 0) {
        return Fail(E_FAIL, LoadProblem::kUnreadable, path,
                    "cannot be closed (" + SystemText(closeError) + ")", failure);
    }
    return S_OK;
}

// The path made absolute, NUL bytes shown as \0.
std::string FullPath(const std::string& path) {
    std::string shown = ShownPath(path);
    if (path.empty() || shown.front() == '/') {
        return shown;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(shown, error);
    return error ? shown : absolute.string();
}

} // namespace platform
