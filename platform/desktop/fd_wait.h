// A wait for input on a few descriptors that the kernel keeps between
// waits (epoll): each wait then costs about what a sleep costs, where poll()
// hands the kernel the whole list each time and the kernel sets up and takes
// down a wait on every descriptor. The set is made again only when the
// descriptors change. Where the kernel will not keep a set (no descriptor
// left for it, a descriptor it cannot watch), the wait is poll()'s, with the
// same results.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <poll.h>

namespace platform {

class FdWait {
  public:
    static constexpr size_t kMaxFds = 32;

    FdWait() = default;
    ~FdWait();
    FdWait(const FdWait&) = delete;
    FdWait& operator=(const FdWait&) = delete;

    // Waits up to `timeoutMs` (-1: no limit) for input on `fds` (at most
    // kMaxFds; negative fds are skipped), as poll() does: sets every
    // entry's revents and returns how many are ready, 0 when the time ran
    // out, -1 with errno (EINTR: a signal came). `version` must change
    // whenever one of the descriptors may have been closed or opened since
    // the last wait: a number can then name another file.
    int Wait(std::span<pollfd> fds, uint64_t version, int timeoutMs);

  private:
    bool Matches(std::span<const pollfd> fds, uint64_t version) const;
    bool Register(std::span<pollfd> fds, uint64_t version);

    int set_ = -1;
    std::array<int, kMaxFds> registered_{};
    size_t count_ = 0;
    uint64_t version_ = 0;
    uint32_t notOpen_ = 0; // entries that were not open when registered, a bit each
    bool valid_ = false;   // the set holds registered_, for version_
};

} // namespace platform
