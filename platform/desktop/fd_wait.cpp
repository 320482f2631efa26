#include "platform/desktop/fd_wait.h"

#include <algorithm>
#include <cerrno>

#include <sys/epoll.h>
#include <unistd.h>

namespace platform {

FdWait::~FdWait() {
    if (set_ >= 0) {
        close(set_);
    }
}

// Whether the set already holds `fds`, as they were at `version`.
bool FdWait::Matches(std::span<const pollfd> fds, uint64_t version) const {
    if (!valid_ || version != version_ || fds.size() != count_) {
        return false;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].fd != registered_[i]) {
            return false;
        }
    }
    return true;
}

// Makes the set hold `fds`, from scratch; entry i's events carry i. A
// descriptor that is not open is marked as poll() marks it (POLLNVAL) and
// left out. False when the kernel refuses the set.
bool FdWait::Register(std::span<pollfd> fds, uint64_t version) {
    valid_ = false;
    notOpen_ = 0;
    if (set_ >= 0) {
        close(set_); // the old set goes with every registration in it
    }
    set_ = epoll_create1(EPOLL_CLOEXEC);
    if (set_ < 0) {
        return false;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        registered_[i] = fds[i].fd;
        if (fds[i].fd < 0) {
            continue;
        }
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = static_cast<uint32_t>(i);
        if (epoll_ctl(set_, EPOLL_CTL_ADD, fds[i].fd, &event) != 0) {
            if (errno != EBADF) {
                return false;
            }
            notOpen_ |= uint32_t{1} << i;
        }
    }
    count_ = fds.size();
    version_ = version;
    valid_ = true;
    return true;
}

int FdWait::Wait(std::span<pollfd> fds, uint64_t version, int timeoutMs) {
    fds = fds.first(std::min(fds.size(), kMaxFds));
    if (!Matches(fds, version) && !Register(fds, version)) {
        return poll(fds.data(), fds.size(), timeoutMs);
    }
    // A descriptor that was not open gets POLLNVAL, at once, as from poll().
    int invalid = 0;
    for (size_t i = 0; i < fds.size(); ++i) {
        fds[i].revents = ((notOpen_ >> i) & 1u) != 0 ? POLLNVAL : 0;
        invalid += fds[i].revents != 0 ? 1 : 0;
    }
    std::array<epoll_event, kMaxFds> events{};
    const int ready =
        epoll_wait(set_, events.data(), static_cast<int>(fds.size()), invalid > 0 ? 0 : timeoutMs);
    if (ready < 0) {
        return ready;
    }
    for (int k = 0; k < ready; ++k) {
        fds[events[static_cast<size_t>(k)].data.u32].revents = static_cast<short>(
            events[static_cast<size_t>(k)].events & (POLLIN | POLLERR | POLLHUP));
    }
    return ready + invalid;
}

} // namespace platform
