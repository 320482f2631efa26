// The Wayland window's side of the message pump and its sleep between
// passes: the display's fd read without blocking or waited on with the stop
// signals' pipe and the game controllers' watch, the keyboard's events fed to
// the window core, and the connection's failures ending the run
// (wayland_window.h).
#include "platform/wayland/wayland_window.h"

#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <span>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/desktop/stop_signals.h"

namespace platform {

namespace {

// The keyboard's keymap, which says where its keys are (keyboard_map.h).
void OnKeymap(void* data, wl_keyboard* /*keyboard*/, uint32_t format, int32_t fd, uint32_t size) {
    static_cast<WaylandDriver*>(data)->OnKeymap(format, fd, size);
}

// The window has the keyboard. Keys already down were pressed elsewhere:
// they are not presses here.
void OnEnter(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, wl_surface* /*surface*/,
             wl_array* /*keys*/) {
    static_cast<WaylandDriver*>(data)->OnEnter();
}

// The window lost the keyboard.
void OnLeave(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, wl_surface* /*surface*/) {
    static_cast<WaylandDriver*>(data)->OnLeave();
}

// A key went down or up.
void OnKey(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, uint32_t time, uint32_t key,
           uint32_t state) {
    static_cast<WaylandDriver*>(data)->OnKey(time, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

// Modifiers and repeat: the game reads keys as they are, without either.
void OnModifiers(void* /*data*/, wl_keyboard* /*keyboard*/, uint32_t /*serial*/,
                 uint32_t /*depressed*/, uint32_t /*latched*/, uint32_t /*locked*/,
                 uint32_t /*group*/) {}
void OnRepeatInfo(void* /*data*/, wl_keyboard* /*keyboard*/, int32_t /*rate*/, int32_t /*delay*/) {}

const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnEnter,     OnLeave,
                                                OnKey,    OnModifiers, OnRepeatInfo};

// The milliseconds of CLOCK_MONOTONIC, the clock wlroots, mutter and kwin
// stamp input events with, wrapped as the protocol's 32 bits are.
uint32_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

} // namespace

// Listens to the seat for the keyboard's coming and going.
bool WaylandDriver::ListenToSeat(std::string& error) {
    if (!connection_.WatchSeat(this)) {
        error = "the Wayland seat already has a window listening to it";
        return false;
    }
    return true;
}

// The keyboard came or went.
void WaylandDriver::KeyboardPresent(bool present) {
    if (present && keyboard_ == nullptr) {
        keyboard_ = wl_seat_get_keyboard(connection_.Seat());
        if (keyboard_ != nullptr) {
            wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
        }
    } else if (!present && keyboard_ != nullptr) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
        if (focused_) {
            OnLeave();
        }
    }
}

// Reads the keymap from its file; one that cannot be read leaves the keys
// by position, and says so on stderr.
void WaylandDriver::OnKeymap(uint32_t format, int32_t fd, uint32_t size) {
    std::string error;
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        error = "it is not an xkb keymap";
    } else {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text == MAP_FAILED) {
            error = std::string("mmap failed: ") + std::strerror(errno);
        } else {
            keys_.Load(static_cast<const char*>(text), error);
            munmap(text, size);
        }
    }
    close(fd);
    if (!error.empty()) {
        std::fprintf(stderr,
                     "stickgame: the keyboard's keymap cannot be read (%s): keys are "
                     "taken by their position\n",
                     error.c_str());
    }
}

// Feeds a key change with its stamp, keeping the compositor's keyboard.
void WaylandDriver::OnKey(uint32_t time, uint32_t evdev, bool down) {
    const uint8_t code = keys_.CodeOf(evdev);
    if (code == 0) {
        return;
    }
    held_[code] = down;
    sink_.HoldKey(code, down, StampOf(time));
}

// The keyboard left: every key goes (the protocol's leave has no time).
void WaylandDriver::OnLeave() {
    focused_ = false;
    held_.reset();
    sink_.HoldFocusLoss(clock_.Now());
}

// The time on the window's clock of an event's millisecond stamp (on the
// monotonic clock, as wlroots, mutter and kwin stamp).
Clock::TimePoint WaylandDriver::StampOf(uint32_t time) const {
    return sink_.TimeOf(HostStamp{time, MonotonicMilliseconds()});
}

// What the compositor has sent, without waiting, and what the game
// controllers did if their watch has news.
void WaylandDriver::TakeHostEvents() {
    if (Dispatch(nullptr).pads) {
        pads_.Take(clock_, sink_);
    }
}

// A stop signal waits, not taken yet.
bool WaylandDriver::StopPending() const {
    return StopSignalPending();
}

// Takes a stop signal that came.
bool WaylandDriver::TakeStop() {
    return TakeStopSignal();
}

// Sleeps on the display's fd, the stop pipe and the game controllers' watch
// as the core says (none: until something arrives), then feeds what came.
WaitEnd WaylandDriver::WaitForHost(const HostWait& wait) {
    const Look look = Dispatch(&wait);
    if (look.pads || wait.lookAtControllers) {
        pads_.Take(clock_, sink_);
    }
    return look.timedOut ? WaitEnd::kTimedOut : WaitEnd::kWoken;
}

// Sends what is queued; a full socket waits for the next look.
void WaylandDriver::Flush() {
    if (wl_display_flush(connection_.Display()) < 0 && errno != EAGAIN) {
        connection_.Lost("a flush");
    }
}

// One look at the connection: queued events dispatched, the fd read when it
// has something (waiting for it, and for the stop pipe and the controllers'
// watch, as `wait` says when there is one), and what was read dispatched.
WaylandDriver::Look WaylandDriver::Dispatch(const HostWait* wait) {
    wl_display* display = connection_.Display();
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            connection_.Lost("a dispatch");
        }
    }
    bool writing = false;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            connection_.Lost("a flush");
        }
        writing = true;
    }
    timespec timeout{};
    timespec* limit = &timeout;
    if (wait != nullptr && wait->until.has_value()) {
        const int64_t ns = std::chrono::nanoseconds(wait->left).count();
        timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
        timeout.tv_nsec = static_cast<long>(ns % 1000000000);
    } else if (wait != nullptr) {
        limit = nullptr;
    }
    const short events = static_cast<short>(POLLIN | (writing ? POLLOUT : 0));
    std::array<pollfd, 2 + ControllerWatch::kMaxFds> fds{};
    fds[0] = pollfd{wl_display_get_fd(display), events, 0};
    fds[1] = pollfd{StopWakeFd(), POLLIN, 0}; // skipped when -1
    const size_t count = 2 + pads_.AddTo(std::span(fds).subspan(2));
    const int ready = ppoll(fds.data(), count, limit, nullptr);
    if (ready < 0 && errno != EINTR) {
        wl_display_cancel_read(display);
        sink_.HostFailed(std::string("ppoll on the Wayland connection failed: ") +
                         std::strerror(errno));
        return Look{};
    }
    Look look;
    look.pads = ready > 0 && pads_.TakeWoken(std::span(fds.data() + 2, count - 2));
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        ReadEvents();
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) {
        connection_.Lost("a dispatch");
    }
    AfterDispatch();
    look.timedOut = ready == 0 && wait != nullptr && wait->until.has_value();
    return look;
}

// Reads what the compositor sent, the fd being readable and a read
// prepared: libdecor's frame has libdecor read and dispatch it, as libdecor
// asks of a program whose fd has data (its plugin may have more to do).
void WaylandDriver::ReadEvents() {
    wl_display* display = connection_.Display();
    if (decorated_ != nullptr) {
        wl_display_cancel_read(display);
        if (!decorated_->Dispatch()) {
            connection_.Lost("libdecor's dispatch");
        }
    } else if (wl_display_read_events(display) < 0) {
        connection_.Lost("a read");
    }
}

// A frame that could not be sent for want of a buffer goes whole once one is
// back.
void WaylandDriver::AfterDispatch() {
    if (decorateOwed_ && toplevel_ != nullptr) {
        DecorateAfterAll();
    }
    if (owed_ && buffers_.HasFree()) {
        owed_ = false;
        sink_.HostExposed();
    }
}

} // namespace platform
