#include "platform/controllers/controller_watch.h"

#include <libudev.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

// What one read of a descriptor takes; reads go on until it is dry.
constexpr size_t kReadBytes = 4096;

// The folder's changes that can be a device coming or going: a node made or
// removed, renamed, or its permissions set (udev makes a node readable after
// it appears).
constexpr uint32_t kFolderChanges = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB;

// Reads `fd` dry. False when it has gone (the device was unplugged).
bool ReadDry(int fd) {
    alignas(8) std::array<char, kReadBytes> buffer;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got > 0) {
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool IsReady(const pollfd& fd) {
    return (fd.revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0;
}

} // namespace

ControllerWatch::ControllerWatch(std::string folder, bool udev)
    : folder_(std::move(folder)), useUdev_(udev) {
    devices_.fill(-1);
}

ControllerWatch::~ControllerWatch() {
    for (int32_t slot = 0; slot < WindowCore::kMaxControllers; ++slot) {
        Forget(slot);
    }
    if (folderFd_ >= 0) {
        close(folderFd_);
    }
    if (monitor_ != nullptr) {
        udev_monitor_unref(monitor_);
    }
    if (udev_ != nullptr) {
        udev_unref(udev_);
    }
}

bool ControllerWatch::Start(std::string& error) {
    ++changes_;
    folderFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (folderFd_ < 0) {
        error = std::string("inotify_init1 failed: ") + std::strerror(errno);
        return false;
    }
    if (inotify_add_watch(folderFd_, folder_.c_str(), kFolderChanges) < 0 && errno != ENOENT) {
        error = "inotify_add_watch on " + folder_ + " failed: " + std::strerror(errno);
        return false;
    }
    if (!useUdev_) {
        return true;
    }
    udev_ = udev_new();
    monitor_ = udev_ == nullptr ? nullptr : udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr) {
        error = "udev's monitor could not be made";
        return false;
    }
    const int filtered =
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr);
    const int enabled = filtered < 0 ? filtered : udev_monitor_enable_receiving(monitor_);
    if (enabled < 0) {
        error = std::string("udev's monitor of input devices failed: ") + std::strerror(-enabled);
        return false;
    }
    return true;
}

void ControllerWatch::Follow(int32_t slot, const char* path) {
    if (slot < 0 || slot >= WindowCore::kMaxControllers) {
        return;
    }
    Forget(slot);
    const std::string events = folder_ + "/event";
    int fd = -1;
    if (path != nullptr && std::strncmp(path, events.c_str(), events.size()) == 0) {
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ++changes_;
    }
    const auto at = static_cast<size_t>(slot);
    devices_[at] = fd;
    looked_[at] = fd < 0;
    unfollowed_ += fd < 0 ? 1 : 0;
}

void ControllerWatch::Forget(int32_t slot) {
    if (slot < 0 || slot >= WindowCore::kMaxControllers) {
        return;
    }
    const auto at = static_cast<size_t>(slot);
    if (devices_[at] >= 0) {
        close(devices_[at]);
        devices_[at] = -1;
        ++changes_;
    }
    if (looked_[at]) {
        looked_[at] = false;
        --unfollowed_;
    }
}

size_t ControllerWatch::AddTo(std::span<pollfd> fds) const {
    size_t count = 0;
    const auto add = [&](int fd) {
        if (fd >= 0 && count < fds.size()) {
            fds[count++] = pollfd{fd, POLLIN, 0};
        }
    };
    add(folderFd_);
    add(monitor_ == nullptr ? -1 : udev_monitor_get_fd(monitor_));
    for (const int fd : devices_) {
        add(fd);
    }
    return count;
}

bool ControllerWatch::Take(std::span<const pollfd> fds) {
    bool came = false;
    for (const pollfd& fd : fds) {
        if (!IsReady(fd)) {
            continue;
        }
        came = true;
        if (fd.fd == folderFd_) {
            ReadDry(folderFd_);
        } else if (monitor_ != nullptr && fd.fd == udev_monitor_get_fd(monitor_)) {
            DrainUdev();
        } else {
            for (int32_t slot = 0; slot < WindowCore::kMaxControllers; ++slot) {
                if (devices_[static_cast<size_t>(slot)] == fd.fd && !DrainDevice(slot)) {
                    break;
                }
            }
        }
    }
    return came;
}

// udev's announcements are only a wake: SDL reads its own.
void ControllerWatch::DrainUdev() {
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
    }
}

// The device's events are SDL's to read from its own copy. A device that has
// gone is closed here, not waited on again; SDL reports it gone.
bool ControllerWatch::DrainDevice(int32_t slot) {
    const auto at = static_cast<size_t>(slot);
    if (ReadDry(devices_[at])) {
        return true;
    }
    close(devices_[at]);
    devices_[at] = -1;
    ++changes_;
    return false;
}

} // namespace platform
