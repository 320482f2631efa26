#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "fractional-scale-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

namespace {

// The versions the game speaks (damage_buffer needs wl_compositor 4).
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kWmBaseVersion = 1;

// The registry's listener: each global announced.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    static_cast<WaylandConnection*>(data)->Announce(registry, name, interface, version);
}

// A global gone: an output unplugged is let go; the others the game keeps.
void OnGlobalRemove(void* data, wl_registry* /*registry*/, uint32_t name) {
    static_cast<WaylandConnection*>(data)->Withdraw(name);
}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// The seat's keyboard came or went.
void OnCapabilities(void* data, wl_seat* /*seat*/, uint32_t capabilities) {
    static_cast<WaylandConnection*>(data)->SeatCapabilities(capabilities);
}

// The seat's name: not needed.
void OnSeatName(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

// The window manager asks whether the program still answers.
void OnPing(void* /*data*/, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener kWmBaseListener = {OnPing};

// How long the compositor has to answer at start: a stopped one whose socket
// still takes connections would otherwise keep the game waiting for ever.
constexpr int kAnswerMilliseconds = 5000;

// A sync's answer: the round trip is done.
void OnSyncDone(void* data, wl_callback* /*callback*/, uint32_t /*serial*/) {
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener kSyncListener = {OnSyncDone};

// How a round trip at start went.
enum class Answer { kAnswered, kSilent, kBroken };

// Reads what came and dispatches it, waiting on the socket until `deadline`
// for more; kSilent when nothing came by then.
Answer ReadUntil(wl_display* display, std::chrono::steady_clock::time_point deadline) {
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            return Answer::kBroken;
        }
    }
    bool writing = false;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            return Answer::kBroken;
        }
        writing = true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd socket{wl_display_get_fd(display), static_cast<short>(POLLIN | (writing ? POLLOUT : 0)),
                  0};
    const int ready = left.count() > 0 ? poll(&socket, 1, static_cast<int>(left.count())) : 0;
    if (ready <= 0) {
        wl_display_cancel_read(display);
        return ready == 0 || errno == EINTR ? Answer::kSilent : Answer::kBroken;
    }
    if ((socket.revents & (POLLIN | POLLERR | POLLHUP)) == 0) {
        wl_display_cancel_read(display);
    } else if (wl_display_read_events(display) < 0) {
        return Answer::kBroken;
    }
    return wl_display_dispatch_pending(display) < 0 ? Answer::kBroken : Answer::kAnswered;
}

// wl_display_roundtrip with a time limit: every request so far sent and
// answered, and what the compositor said meanwhile dispatched.
Answer RoundTrip(wl_display* display, std::chrono::steady_clock::time_point deadline) {
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    if (sync == nullptr || wl_callback_add_listener(sync, &kSyncListener, &done) != 0) {
        return Answer::kBroken;
    }
    Answer answer = Answer::kAnswered;
    while (!done && answer == Answer::kAnswered) {
        answer = ReadUntil(display, deadline);
        if (answer == Answer::kSilent && std::chrono::steady_clock::now() < deadline) {
            answer = Answer::kAnswered; // a signal broke the wait
        }
    }
    wl_callback_destroy(sync);
    return answer;
}

// The socket the connection goes to, for messages.
std::string SocketName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && name[0] != '\0' ? name : "wayland-0";
}

} // namespace

// A connection with its globals bound, or null with the reason.
std::unique_ptr<WaylandConnection> WaylandConnection::Connect(DisplayLostHandler onLost,
                                                              StartProblem& problem) {
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection());
    connection->onLost_ = onLost;
    if (!connection->Open(problem)) {
        return nullptr;
    }
    return connection;
}

// Connects, binds the globals, and waits for the outputs' first state.
bool WaylandConnection::Open(StartProblem& problem) {
    name_ = SocketName();
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
        problem.kind = StartProblem::Kind::kNoDisplay;
        problem.detail = "No display: cannot connect to the Wayland compositor at " + name_ + " (" +
                         std::strerror(errno) + ")";
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    if (registry_ == nullptr ||
        wl_registry_add_listener(registry_, &kRegistryListener, this) != 0) {
        problem.detail = "Cannot read the Wayland compositor's globals at " + name_;
        return false;
    }
    // The first round trip brings the globals, the second what they say.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMilliseconds);
    for (int i = 0; i < 2; ++i) {
        const Answer answer = RoundTrip(display_, deadline);
        if (answer == Answer::kSilent) {
            problem.kind = StartProblem::Kind::kSilent;
            problem.detail = "The Wayland compositor at " + name_ + " did not answer within " +
                             std::to_string(kAnswerMilliseconds / 1000) + " s";
            return false;
        }
        if (answer == Answer::kBroken) {
            const int error = wl_display_get_error(display_);
            problem.detail = "The Wayland compositor at " + name_ +
                             " broke the connection at start (" +
                             std::strerror(error != 0 ? error : errno) + ")";
            return false;
        }
    }
    const char* missing = compositor_ == nullptr ? "wl_compositor version 4"
                          : shm_ == nullptr      ? "wl_shm"
                          : wmBase_ == nullptr   ? "xdg_wm_base"
                                                 : nullptr;
    if (missing != nullptr) {
        problem.kind = StartProblem::Kind::kLacking;
        problem.detail = std::string("The Wayland compositor at ") + name_ + " offers no " +
                         missing + ", which the game's window needs";
        return false;
    }
    return true;
}

// Binds each global the game uses, the first of each kind, and every
// output.
void WaylandConnection::Announce(wl_registry* registry, uint32_t name, const char* interface,
                                 uint32_t version) {
    const std::string kind = interface;
    if (kind == wl_compositor_interface.name && compositor_ == nullptr &&
        version >= kCompositorVersion) {
        compositor_ = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, kCompositorVersion));
    } else if (kind == wl_shm_interface.name && shm_ == nullptr) {
        shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (kind == wl_seat_interface.name && seat_ == nullptr) {
        seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
        wl_seat_add_listener(seat_, &kSeatListener, this);
    } else if (kind == wl_output_interface.name) {
        if (!outputs_.Bind(registry, name, version)) {
            Lost("the binding of an output");
        }
    } else if (kind == xdg_wm_base_interface.name && wmBase_ == nullptr) {
        wmBase_ = static_cast<xdg_wm_base*>(
            wl_registry_bind(registry, name, &xdg_wm_base_interface, kWmBaseVersion));
        xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
    } else if (kind == zxdg_decoration_manager_v1_interface.name && decorations_ == nullptr) {
        decorations_ = static_cast<zxdg_decoration_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
    } else if (kind == wp_viewporter_interface.name && viewporter_ == nullptr) {
        viewporter_ = static_cast<wp_viewporter*>(
            wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
    } else if (kind == wp_fractional_scale_manager_v1_interface.name &&
               fractionalScales_ == nullptr) {
        fractionalScales_ = static_cast<wp_fractional_scale_manager_v1*>(
            wl_registry_bind(registry, name, &wp_fractional_scale_manager_v1_interface, 1));
    }
}

// Hands the keyboard's presence to the watcher, now and on each change.
bool WaylandConnection::WatchSeat(SeatWatcher* watcher) {
    if (watcher != nullptr && seatWatcher_ != nullptr) {
        return false;
    }
    seatWatcher_ = watcher;
    if (watcher != nullptr && keyboard_) {
        watcher->KeyboardPresent(true);
    }
    return true;
}

// Notes whether the seat has a keyboard and tells the watcher of a change.
void WaylandConnection::SeatCapabilities(uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (keyboard == keyboard_) {
        return;
    }
    keyboard_ = keyboard;
    if (seatWatcher_ != nullptr) {
        seatWatcher_->KeyboardPresent(keyboard);
    }
}

// Says why the connection broke, then ends the process.
void WaylandConnection::Lost(const char* during) const {
    const int error = wl_display_get_error(display_);
    char detail[512];
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        uint32_t id = 0;
        const uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        std::snprintf(detail, sizeof detail,
                      "Wayland: the compositor at %s ended the connection during %s: protocol "
                      "error %u on %s@%u",
                      name_.c_str(), during, code, interface != nullptr ? interface->name : "?",
                      id);
    } else {
        std::snprintf(detail, sizeof detail,
                      "Wayland: the connection to the compositor at %s broke during %s (%s)",
                      name_.c_str(), during,
                      error != 0 ? std::strerror(error) : "closed by the compositor");
    }
    if (onLost_ != nullptr) {
        onLost_(detail);
    }
    _exit(1);
}

// Lets every global go, then the connection.
WaylandConnection::~WaylandConnection() {
    if (decorations_ != nullptr) {
        zxdg_decoration_manager_v1_destroy(decorations_);
    }
    if (wmBase_ != nullptr) {
        xdg_wm_base_destroy(wmBase_);
    }
    if (fractionalScales_ != nullptr) {
        wp_fractional_scale_manager_v1_destroy(fractionalScales_);
    }
    if (viewporter_ != nullptr) {
        wp_viewporter_destroy(viewporter_);
    }
    outputs_.Clear();
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
    }
    if (shm_ != nullptr) {
        wl_shm_destroy(shm_);
    }
    if (compositor_ != nullptr) {
        wl_compositor_destroy(compositor_);
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
    }
    if (display_ != nullptr) {
        wl_display_disconnect(display_);
    }
}

} // namespace platform
