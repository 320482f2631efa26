/*
 * Turns the kernel's link to the running program into its folder, so the result doesn't depend on
 * the working directory.
 */
#include "platform/posix/executable_folder.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <unistd.h>

namespace platform {

// readlink of /proc/self/exe, cut at its last separator.
std::string ExecutableFolder(std::string& problem) {
    char path[PATH_MAX + 1] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) {
        problem = std::string("cannot find the program's folder: readlink /proc/self/exe: ") +
                  std::strerror(errno);
        return "";
    }
    // readlink adds no terminating NUL, so the length bounds the copy.
    std::string folder(path, static_cast<size_t>(length));
    folder.erase(folder.find_last_of('/'));
    // "/opt/game/run" gives "/opt/game"; "/run" leaves nothing, and returning "" would read as
    // failure.
    return folder.empty() ? std::string(1, '/') : folder;
}

} // namespace platform
