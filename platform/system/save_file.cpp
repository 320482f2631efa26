#include "platform/system/save_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The temporary file beside `path`.
fs::path TemporaryFor(const std::string& path) {
    return PathOf(path + ".part");
}

// Writes `text` to `file` whole; false with `problem`.
bool WriteWhole(const fs::path& file, const std::string& text, std::string& problem) {
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        problem = std::string("it cannot be created") +
                  (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "");
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        problem = "it could not be written whole (is the disk full?)";
        return false;
    }
    return true;
}

// Whether `file` is a file marked read-only (without its owner's write
// permission; on Windows, the read-only attribute, which stops the rename
// over it): it is not replaced.
bool IsReadOnlyFile(const fs::path& file) {
    std::error_code error; // no file there (or none to be seen): nothing to keep
    const fs::file_status status = fs::status(file, error);
    return fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

} // namespace

bool CanSaveAt(const std::string& path, std::string& problem) {
    std::error_code error;
    if (fs::is_directory(PathOf(path), error)) {
        problem = "it is a folder";
        return false;
    }
    if (IsReadOnlyFile(PathOf(path))) {
        problem = "it is read-only";
        return false;
    }
    const fs::path temporary = TemporaryFor(path);
    if (!WriteWhole(temporary, "", problem)) {
        return false;
    }
    fs::remove(temporary, error);
    return true;
}

bool SaveWholeFile(const std::string& path, const std::string& text, std::string& problem) {
    const fs::path temporary = TemporaryFor(path);
    if (!WriteWhole(temporary, text, problem)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    fs::rename(temporary, PathOf(path), error);
    if (error) {
        problem = "it could not take the place of the file there (" + error.message() + ")";
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace platform
