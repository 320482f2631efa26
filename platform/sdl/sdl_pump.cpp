// The SDL window's side of the message pump and its sleep between passes:
// SDL's queue taken in batches and fed to the window core, on X11 the keys'
// own connection, the stop signals, and the keyboard read again after a
// backlog (sdl_window.h).
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <span>

#include "platform/desktop/stop_signals.h"
#include "platform/sdl/display_lost.h"
#include "platform/sdl/key_map.h"

namespace platform {

namespace {

// The events one SDL_PeepEvents call takes.
constexpr int kBatch = 64;

} // namespace

// SDL's queue, on X11 only when something waits there, and the keys first
// when they have news.
void SdlDriver::TakeHostEvents() {
    if (!onX11_) {
        TakeEvents();
        return;
    }
    const bool queued = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    if (!LookDue() && !queued) {
        return;
    }
    // One poll looks at both connections.
    pollfd keys{keys_.Fd(), POLLIN, 0};
    const bool news = x11_.Wait(0, std::span(&keys, 1));
    if ((keys.revents & POLLIN) != 0) {
        TakeKeys();
    }
    if (news || queued) {
        TakeEvents();
    }
}

bool SdlDriver::StopPending() const {
    return StopSignalPending();
}

bool SdlDriver::TakeStop() {
    return TakeStopSignal();
}

// Whether the X connections are worth a look: they were last looked at a
// millisecond ago or more. The passes due at one wake run back to back
// within a millisecond and share one look (after a wait, the wait's);
// whatever arrives while they run wakes the next wait at once.
bool SdlDriver::LookDue() {
    const Clock::TimePoint now = clock_.Now();
    if (now - lastLook_ < std::chrono::milliseconds(1)) {
        return false;
    }
    lastLook_ = now;
    return true;
}

// What the keys' connection holds, in order; after a backlog the core reads
// the keyboard again.
void SdlDriver::TakeKeys() {
    std::array<X11KeyChange, X11Keys::kBacklog> changes;
    bool lost = false;
    const int32_t count = keys_.Take(changes, lost);
    for (int32_t i = 0; i < count; ++i) {
        const X11KeyChange& change = changes[static_cast<size_t>(i)];
        if (change.focusLost) {
            sink_.HoldFocusLoss(clock_.Now());
        } else {
            sink_.HoldKey(change.code, change.down, change.stamp);
        }
    }
    if (lost) {
        sink_.HostLostEvents();
    }
    EndOnX11Refusal();
}

// One SDL_PumpEvents, then SDL's whole queue in batches. A request the X
// server refused meanwhile, or the window destroyed, ends the program there.
void SdlDriver::TakeEvents() {
    SDL_PumpEvents();
    x11_.Touched();
    std::array<SDL_Event, kBatch> batch;
    for (;;) {
        const int taken =
            SDL_PeepEvents(batch.data(), kBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (taken < 0) {
            sink_.HostFailed("SDL_PeepEvents failed: " + std::string(SDL_GetError()));
            return;
        }
        const uint32_t ticks = SDL_GetTicks();
        for (int i = 0; i < taken; ++i) {
            Take(batch[static_cast<size_t>(i)], ticks);
        }
        if (taken < kBatch) {
            EndOnX11Refusal();
            return;
        }
    }
}

// Routes one event: quit, this window's own events, its keys.
// `ticks` is SDL's count when the batch was read.
void SdlDriver::Take(const SDL_Event& event, uint32_t ticks) {
    switch (event.type) {
    case SDL_QUIT:
        sink_.HostCloseRequest();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == windowId_) {
            TakeWindowEvent(event, sink_.TimeOf(HostStamp{event.window.timestamp, ticks}));
        }
        break;
    case SDL_SYSWMEVENT:
        x11_.Saw(*event.syswm.msg);
        if (wmState_.Changed(*event.syswm.msg)) {
            TakeWmState();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // On X11 SDL hears no keys: they come on their own connection.
        const uint8_t code = KeyCodeOf(event.key.keysym.scancode);
        if (!onX11_ && event.key.windowID == windowId_ && event.key.repeat == 0 && code != 0) {
            sink_.HoldKey(code, event.type == SDL_KEYDOWN, HostStamp{event.key.timestamp, ticks});
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        controllers_.Take(event, sink_.TimeOf(HostStamp{event.common.timestamp, ticks}), sink_);
        break;
    default:
        break;
    }
}

// Close button, the focus lost and back, and what needs the frame drawn again.
void SdlDriver::TakeWindowEvent(const SDL_Event& event, Clock::TimePoint stamp) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        sink_.HostCloseRequest();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!onX11_) { // on X11 it comes in order with the keys (TakeKeys)
            sink_.HoldFocusLoss(stamp);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        sink_.HostFocusGained();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        surface_ = nullptr; // SDL makes a new one at the new size
        sink_.HostExposed();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        sink_.HostExposed();
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
        std::string error;
        if (window_ != nullptr && !ReadRefreshRate(error)) {
            sink_.HostFailed(error); // reported by the next ShowFrame
        }
        break;
    }
    default:
        break;
    }
}

// The window manager changed the window's state: the core hears whether it
// is in full screen now. A refused read is the X server's refusal, which
// ends the program after this batch of events (EndOnX11Refusal).
void SdlDriver::TakeWmState() {
    const std::optional<bool> on = wmState_.Read();
    if (on.has_value()) {
        sink_.HostFullScreen(*on);
    }
}

// Every key the map knows as the host has it now (none without the focus):
// on X11 the X server's keyboard, elsewhere SDL's.
void SdlDriver::ReadHostKeys(HostKeys& down) {
    down.reset();
    if (onX11_) {
        if (!keys_.HeldKeys(down)) {
            sink_.HostFailed("the X server did not say which keys are held");
        }
        return;
    }
    if (window_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) {
        return;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const ScancodeKey& row : KeyMap()) {
        down[row.key] = row.scancode < count && state[row.scancode] != 0;
    }
}

bool SdlDriver::ControllersNeedLooks() const {
    return hasDisplay_ && (watching_ ? watch_.NeedsLooks() : controllers_.Any());
}

// Sleeps as the core says (none: until an event), waking for each event SDL
// brings meanwhile so that it is stamped when it came; a stop request ends
// the sleep. With no display nothing can arrive: there is nothing to wait for.
WaitEnd SdlDriver::WaitForHost(const HostWait& wait) {
    if (!hasDisplay_) {
        return WaitEnd::kNothingComes;
    }
    int timeout = -1;
    bool whole = false; // the wait's timeout is the whole of it
    if (wait.until.has_value()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(wait.left);
        timeout = static_cast<int>(std::clamp<int64_t>(left.count(), 0, 1000));
        whole = left.count() <= 1000;
    }
    if (onX11_) {
        return WaitOnX11(wait, timeout, whole);
    }
    if (SDL_WaitEventTimeout(nullptr, timeout < 0 ? 1000 : timeout) == 1) {
        TakeEvents();
        return WaitEnd::kWoken;
    }
    return whole ? WaitEnd::kTimedOut : WaitEnd::kWoken;
}

// The wait on the X connections, the stop signals' pipe and the
// controllers' watch, `timeout` milliseconds at most (-1: no limit).
WaitEnd SdlDriver::WaitOnX11(const HostWait& wait, int timeout, bool whole) {
    std::array<pollfd, 3 + ControllerWatch::kMaxFds> fds{};
    fds[0] = pollfd{x11_.Fd(), POLLIN, 0};
    fds[1] = pollfd{StopWakeFd(), POLLIN, 0};
    fds[2] = pollfd{keys_.Fd(), POLLIN, 0};
    const size_t count = 3 + watch_.AddTo(std::span(fds).subspan(3));
    const bool queued = x11_.Queued();
    // The window's own descriptors stay the same while it is open; only the
    // controllers' come and go.
    const int ready =
        fdWait_.Wait(std::span(fds.data(), count), watch_.Changes(), queued ? 0 : timeout);
    const bool event = queued || (ready > 0 && (fds[0].revents & POLLIN) != 0);
    const bool keys = (fds[2].revents & POLLIN) != 0;
    const bool pads = watch_.Take(std::span(fds.data() + 3, count - 3));
    // The wait looked at both connections: the passes it lets run need not.
    lastLook_ = clock_.Now();
    if (keys) {
        TakeKeys();
    }
    if (event || pads || wait.lookAtControllers) {
        TakeEvents();
        return WaitEnd::kWoken;
    }
    return !keys && whole && !StopPending() ? WaitEnd::kTimedOut : WaitEnd::kWoken;
}

} // namespace platform
