#include "platform/sdl/x11_queue.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <array>
#include <ctime>

#include "platform/sdl/display_lost.h"

namespace platform {

namespace {

// The most key events one DropKeyBacklog takes: a bound even if keys come
// faster than they are taken.
constexpr int64_t kMaxDropped = 1 << 22;
// The most reads one ReadAll makes (of 64 events each).
constexpr int32_t kMaxReads = 1 << 16;

// The connection kept as an opaque pointer.
Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

// Xlib's predicate: a key press or release.
Bool IsKey(Display* /*display*/, XEvent* event, XPointer /*arg*/) {
    return event->type == KeyPress || event->type == KeyRelease ? True : False;
}

// The X server's count now: milliseconds of the monotonic clock, in 32 bits.
uint32_t ServerMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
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

bool X11Queue::Pending() {
    return Wait(0);
}

// Events Xlib has read count at once; else poll the connection.
bool X11Queue::Wait(int32_t timeoutMs, std::span<pollfd> others) {
    if (touched_) {
        if (XEventsQueued(Dpy(display_), QueuedAlready) > 0) {
            return true;
        }
        XFlush(Dpy(display_));
        touched_ = false;
    }
    std::array<pollfd, 1 + kMaxOthers> fds{};
    fds[0] = pollfd{ConnectionNumber(Dpy(display_)), POLLIN, 0};
    const size_t count = std::min(others.size(), kMaxOthers);
    std::copy_n(others.begin(), count, fds.begin() + 1);
    const int ready = poll(fds.data(), 1 + count, timeoutMs);
    std::copy_n(fds.begin() + 1, count, others.begin());
    return ready > 0 && (fds[0].revents & POLLIN) != 0;
}

// Reads what the connection has into Xlib's queue (Xlib reads 64 events at
// a time) and returns the queue's length.
int32_t X11Queue::ReadAll() {
    int32_t queued = XEventsQueued(Dpy(display_), QueuedAlready);
    for (int32_t reads = 0; reads < kMaxReads; ++reads) {
        const int32_t more = XEventsQueued(Dpy(display_), QueuedAfterReading);
        if (more == queued) {
            break;
        }
        queued = more;
    }
    return queued;
}

// Reads the connection dry, and only when that is a backlog drops its keys:
// each XCheckIfEvent finds the first key near the queue's head, and reads the
// connection again when there is none left. The X server may still be
// sending what it held back: the dropping goes on while more comes within a
// millisecond.
bool X11Queue::DropKeyBacklog() {
    if (ReadAll() <= kBacklog) {
        return false;
    }
    XEvent event;
    int64_t dropped = 0;
    for (;;) {
        while (dropped < kMaxDropped &&
               XCheckIfEvent(Dpy(display_), &event, IsKey, nullptr) == True) {
            ++dropped;
        }
        pollfd connection{ConnectionNumber(Dpy(display_)), POLLIN, 0};
        if (dropped >= kMaxDropped || poll(&connection, 1, 1) <= 0) {
            return true;
        }
        ReadAll();
    }
}

void X11Queue::Saw(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& event = message.msg.x11.event;
    if (event.type == DestroyNotify) {
        NoteX11Destroyed(event.xdestroywindow.window);
    }
    keyTimeSet_ = event.type == KeyPress || event.type == KeyRelease;
    if (keyTimeSet_) {
        keyTime_ = static_cast<uint32_t>(event.xkey.time);
    }
}

std::optional<HostStamp> X11Queue::TakeKeyStamp() {
    if (!keyTimeSet_) {
        return std::nullopt;
    }
    keyTimeSet_ = false;
    return HostStamp{keyTime_, ServerMilliseconds()};
}

// XQueryKeymap's bits, one per X key code; each set one a press put back.
bool X11Queue::PutBackHeldKeys() {
    std::array<char, 32> keys{};
    if (XQueryKeymap(Dpy(display_), keys.data()) == 0) {
        return false;
    }
    Display* display = Dpy(display_);
    for (int code = 8; code < 256; ++code) {
        if ((static_cast<unsigned>(keys[static_cast<size_t>(code / 8)]) >> (code % 8) & 1u) == 0) {
            continue;
        }
        XEvent press{};
        press.xkey.type = KeyPress;
        press.xkey.serial = LastKnownRequestProcessed(display);
        press.xkey.display = display;
        press.xkey.window = window_;
        press.xkey.root = DefaultRootWindow(display);
        press.xkey.time = CurrentTime;
        press.xkey.same_screen = True;
        press.xkey.keycode = static_cast<unsigned>(code);
        XPutBackEvent(display, &press);
    }
    touched_ = true;
    return true;
}

} // namespace platform
