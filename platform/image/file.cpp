// Reading an image file whole, with plain POSIX calls.
//
// The file is opened without blocking (so a FIFO cannot hang the program),
// checked with fstat to be a regular file of a sane size, and only then read,
// in a loop that rides out interrupted and short reads. Every failure says
// which file and why, in the form "<full path>: <reason>".
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/image/file.h"
#include "platform/image/image.h"
#include "platform/system/read_file.h"

namespace platform {

namespace {

using image::FullPath;
using image::kMaxFileSize;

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

// Sets "<full path>: <reason>" and returns `code`.
HRESULT Fail(HRESULT code, const std::string& path, const std::string& reason,
             std::string& message) {
    message = FullPath(path) + ": " + reason;
    return code;
}

// The code and reason for a failed open().
HRESULT OpenFailure(int error, const std::string& path, std::string& message) {
    switch (error) {
    case ENOENT:
        return Fail(E_FILENOTFOUND, path, "file not found", message);
    case ENOTDIR:
        return Fail(E_FILENOTFOUND, path, "a part of the path is not a folder", message);
    case ELOOP:
        return Fail(E_FILENOTFOUND, path, "too many levels of symbolic links", message);
    case EACCES:
    case EPERM:
        return Fail(E_ACCESSDENIED, path, "cannot be read (" + SystemText(error) + ")", message);
    case ENAMETOOLONG:
        return Fail(E_INVALIDARG, path, "path too long", message);
    case EMFILE:
    case ENFILE:
        return Fail(E_TOOMANYOPENFILES, path, "cannot be opened (" + SystemText(error) + ")",
                    message);
    case ENOMEM:
        return Fail(E_OUTOFMEMORY, path, "cannot be opened (" + SystemText(error) + ")", message);
    default:
        return Fail(E_FAIL, path, "cannot be opened (" + SystemText(error) + ")", message);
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

// Checks the opened file is a regular file of 1 to kMaxFileSize bytes.
HRESULT CheckFile(const OpenFile& file, const std::string& path, size_t& size,
                  std::string& message) {
    struct stat info = {};
    if (::fstat(file.fd(), &info) != 0) {
        return Fail(E_FAIL, path, "cannot be examined (" + SystemText(errno) + ")", message);
    }
    if (S_ISDIR(info.st_mode)) {
        return Fail(E_ACCESSDENIED, path, "is a folder", message);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(E_ACCESSDENIED, path, "is not a regular file", message);
    }
    if (info.st_size == 0) {
        return Fail(D3DXERR_INVALIDDATA, path, "empty file", message);
    }
    if (info.st_size > kMaxFileSize) {
        return Fail(E_OUTOFMEMORY, path,
                    "file too large (" + std::to_string(info.st_size) + " bytes, at most " +
                        std::to_string(kMaxFileSize) + ")",
                    message);
    }
    const int flags = ::fcntl(file.fd(), F_GETFL);
    if (flags < 0 || ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) { // blocking reads
        return Fail(E_FAIL, path, "cannot be read (" + SystemText(errno) + ")", message);
    }
    size = static_cast<size_t>(info.st_size);
    return S_OK;
}

// Reads exactly `bytes.size()` bytes, retrying interrupted and short reads.
HRESULT ReadAll(const OpenFile& file, const std::string& path, std::vector<uint8_t>& bytes,
                std::string& message) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Fail(E_FAIL, path, "cannot be read (" + SystemText(errno) + ")", message);
        }
        if (got == 0) {
            return Fail(D3DXERR_INVALIDDATA, path,
                        "file shrank while being read (" + std::to_string(done) + " of " +
                            std::to_string(bytes.size()) + " bytes)",
                        message);
        }
        done += static_cast<size_t>(got);
    }
    return S_OK;
}

} // namespace

// Opens, checks and reads the whole file into `bytes`.
HRESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& message) {
    if (path.empty()) {
        return Fail(E_INVALIDARG, path, "no file name given", message);
    }
    if (path.find('\0') != std::string::npos) {
        return Fail(E_INVALIDARG, path, "path contains a NUL character", message);
    }
    OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd() < 0) {
        return OpenFailure(errno, path, message);
    }
    size_t size = 0;
    HRESULT result = CheckFile(file, path, size, message);
    if (Failed(result)) {
        return result;
    }
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Fail(E_OUTOFMEMORY, path, "out of memory for " + std::to_string(size) + " bytes",
                    message);
    }
    result = ReadAll(file, path, bytes, message);
    if (Failed(result)) {
        return result;
    }
    const int closeError = file.Close();
    if (closeError != 0) {
        return Fail(E_FAIL, path, "cannot be closed (" + SystemText(closeError) + ")", message);
    }
    return S_OK;
}

namespace image {

// The path made absolute, NUL bytes shown as \0.
std::string FullPath(const std::string& path) {
    std::string shown;
    for (const char c : path) {
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    if (shown.empty()) {
        return "(empty path)";
    }
    if (shown.front() == '/') {
        return shown;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(shown, error);
    return error ? shown : absolute.string();
}

} // namespace image

} // namespace platform
