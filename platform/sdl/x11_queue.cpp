#include "platform/sdl/x11_queue.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <array>

#include "platform/sdl/display_lost.h"

namespace platform {

namespace {

// The connection kept as an opaque pointer.
Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

// The display of an X11 window, from SDL's window manager info.
bool X11Queue::Attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        display_ = nullptr;
        return false;
    }
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    return display_ != nullptr;
}

// Events Xlib has read count at once (a wait must not block then); else
// what Xlib holds is sent, and the connection is what to wait on.
bool X11Queue::Queued() {
    if (!touched_ && !roundTripped_) {
        return false;
    }
    if (XEventsQueued(Dpy(display_), QueuedAlready) > 0) {
        return true;
    }
    if (touched_) {
        XFlush(Dpy(display_)); // which also reads the socket, twice
    }
    touched_ = false;
    roundTripped_ = false;
    return false;
}

int X11Queue::Fd() const {
    return ConnectionNumber(Dpy(display_));
}

bool X11Queue::Wait(int32_t timeoutMs, std::span<pollfd> others) {
    const bool queued = Queued();
    std::array<pollfd, 1 + kMaxOthers> fds{};
    fds[0] = pollfd{Fd(), POLLIN, 0};
    const size_t count = std::min(others.size(), kMaxOthers);
    std::copy_n(others.begin(), count, fds.begin() + 1);
    const int ready = poll(fds.data(), 1 + count, queued ? 0 : timeoutMs);
    std::copy_n(fds.begin() + 1, count, others.begin());
    return queued || (ready > 0 && (fds[0].revents & POLLIN) != 0);
}

void X11Queue::Saw(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& event = message.msg.x11.event;
    if (event.type == DestroyNotify) {
        NoteX11Destroyed(event.xdestroywindow.window);
    }
}

} // namespace platform
