// What a desktop window waits on for its game controllers. SDL reads a
// controller only when pumped and gives no descriptor to wait on, so the
// window waits on what SDL itself reads from, and pumps SDL when any of it
// has something:
//   - each connected controller's event device (/dev/input/eventN, found
//     with SDL_JoystickPath), opened a second time here: the kernel gives
//     every open its own copy of the device's events, so this one's are read
//     and dropped while SDL reads its own;
//   - the input folder, for devices plugged in and out (SDL watches it so
//     where udev does not run);
//   - udev's announcements of input devices (SDL learns of a new device from
//     them where udev runs, after the device's node appears in the folder).
// Nothing here wakes while no controller is touched and nothing is plugged
// in or out. A controller SDL reads some other way (a hidraw device, a
// virtual one) cannot be waited on: the window then looks once a refresh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <poll.h>

#include "platform/system/window_core.h"

struct udev;
struct udev_monitor;

namespace platform {

class ControllerWatch {
  public:
    // The most descriptors AddTo writes.
    static constexpr size_t kMaxFds = 2 + static_cast<size_t>(WindowCore::kMaxControllers);

    // `folder`: where event devices appear (tests pass a folder of their own,
    // and `udev` false).
    explicit ControllerWatch(std::string folder = "/dev/input", bool udev = true);
    ~ControllerWatch();
    ControllerWatch(const ControllerWatch&) = delete;
    ControllerWatch& operator=(const ControllerWatch&) = delete;

    // Watches the folder and udev. False with `error` when the system
    // refuses; a missing folder is no error (the machine has no input
    // devices, and udev says when one comes).
    bool Start(std::string& error);

    // Controller `slot` was opened from `path` (null when SDL knows none).
    // An event device in the folder is waited on; anything else needs looks.
    void Follow(int32_t slot, const char* path);

    // Controller `slot` was closed.
    void Forget(int32_t slot);

    // Whether a connected controller cannot be waited on, so that the window
    // must look at it once a refresh.
    bool NeedsLooks() const { return unfollowed_ > 0; }

    // Writes the descriptors to wait on (for reading) into `fds`, at most
    // kMaxFds; returns how many.
    size_t AddTo(std::span<pollfd> fds) const;

    // Counts the descriptors opened and closed: when it has not moved, what
    // AddTo writes names the same open files as before.
    uint64_t Changes() const { return changes_; }

    // After a wait on what AddTo wrote: reads and drops what the ready ones
    // hold. True when anything came, so that SDL should be pumped. A device
    // that has gone is no longer waited on (SDL reports it gone).
    bool Take(std::span<const pollfd> fds);

  private:
    void DrainUdev();
    bool DrainDevice(int32_t slot);

    std::string folder_;
    bool useUdev_;
    int folderFd_ = -1;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::array<int, WindowCore::kMaxControllers> devices_;   // -1: none followed
    std::array<bool, WindowCore::kMaxControllers> looked_{}; // slots that need looks
    int32_t unfollowed_ = 0;
    uint64_t changes_ = 0;
};

} // namespace platform
