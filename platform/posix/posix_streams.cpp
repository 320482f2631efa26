#include "platform/system/standard_streams.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// The most descriptors DescriptorShortage takes to see whether they can be.
constexpr int kMostTried = 8;

} // namespace

bool OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open() returns the lowest free descriptor, which is this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            return false;
        }
    }
    return true;
}

// A terminal shows UTF-8 as it is.
void WriteStandardError(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

// Every stream is open once OpenClosedStandardStreams went through, if only
// on /dev/null. In the browser stderr is the console, which a player does
// not read: what the program says goes into the page's panels.
bool HasStandardError() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

// Takes `needed` copies of stderr's descriptor and gives them back.
std::string DescriptorShortage(int needed) {
    std::array<int, kMostTried> copies{};
    copies.fill(-1);
    int error = 0;
    for (int i = 0; i < needed && i < kMostTried; ++i) {
        copies[static_cast<size_t>(i)] = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (copies[static_cast<size_t>(i)] < 0) {
            error = errno;
            break;
        }
    }
    for (const int fd : copies) {
        if (fd >= 0) {
            ::close(fd); // a copy of stderr: closing it loses nothing
        }
    }
    if (error != EMFILE && error != ENFILE) {
        return "";
    }
    if (error == ENFILE) {
        return "the system's table of open files is full";
    }
    struct rlimit limit {};
    const std::string most = ::getrlimit(RLIMIT_NOFILE, &limit) == 0
                                 ? std::to_string(limit.rlim_cur)
                                 : std::string("unknown");
    return "fewer than " + std::to_string(needed) +
           " more file descriptors can be opened (the limit, ulimit -n, is " + most + ")";
}

bool ProgramArguments(int argc, char** argv, std::vector<std::string>& arguments,
                      std::string& /*problem*/) {
    arguments.clear();
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return true;
}

} // namespace platform
