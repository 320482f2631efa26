#include "platform/sdl/x11_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <ctime>
#include <poll.h>

#include "platform/desktop/evdev_keys.h"
#include "platform/sdl/display_lost.h"

namespace platform {

namespace {

// The most reads one ReadSome makes (Xlib reads what the socket holds, up to
// a few kilobytes, at a time): a bound while keys keep coming.
constexpr int32_t kMaxReads = 64;
// The events of a read that may have left more behind: Xlib reads 4 KB, 128
// events, at a time.
constexpr int32_t kFullRead = 64;
// A read of more events than this is a burst (no one types 64 keys between
// two passes), which the X server may still be sending: one round trip then
// reads every event it made before it answered, so that the burst is seen
// whole.
constexpr int32_t kBurst = X11Keys::kBacklog / 4;
// The event masks the keys and the focus need.
constexpr long kKeyMasks = KeyPressMask | KeyReleaseMask;
constexpr long kFocusMask = FocusChangeMask;

Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

// The X server's count now: milliseconds of the monotonic clock, in 32 bits.
uint32_t ServerMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

// A focus change that is the window's own, not one inside it or a grab's.
bool WindowsOwn(const XFocusChangeEvent& focus) {
    return (focus.mode == NotifyNormal || focus.mode == NotifyWhileGrabbed) &&
           focus.detail != NotifyInferior && focus.detail != NotifyPointer;
}

} // namespace

X11Keys::~X11Keys() {
    if (display_ != nullptr) {
        XCloseDisplay(Dpy(display_));
    }
}

// Our connection selects the keys and the focus changes; SDL's keeps all it
// selected but the keys.
bool X11Keys::Open(void* display, unsigned long window, std::string& error) {
    Display* sdl = Dpy(display);
    Display* own = XOpenDisplay(DisplayString(sdl));
    if (own == nullptr) {
        error = std::string("cannot open a second connection to X server ") + DisplayString(sdl) +
                " for the window's keys";
        return false;
    }
    display_ = own;
    WatchX11Keys(own);
    Bool detectable = False;
    pairs_ = XkbSetDetectableAutoRepeat(own, True, &detectable) == False || detectable == False;
    XSelectInput(own, window, kKeyMasks | kFocusMask);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(sdl, window, &attributes) == 0) {
        error = "the X server did not say which events the window takes";
        return false;
    }
    XSelectInput(sdl, window, attributes.your_event_mask & ~kKeyMasks);
    XSync(sdl, False);
    XSync(own, False);
    return true;
}

int X11Keys::Fd() const {
    return display_ != nullptr ? ConnectionNumber(Dpy(display_)) : -1;
}

// Reads the socket while a read brings a full load (kFullRead: more may be
// waiting), kMaxReads times at most, and returns the queue's length. A read
// that brought less took all there was: no second read to find nothing.
int32_t X11Keys::ReadSome() {
    int32_t queued = XEventsQueued(Dpy(display_), QueuedAlready);
    for (int32_t reads = 0; reads < kMaxReads; ++reads) {
        const int32_t more = XEventsQueued(Dpy(display_), QueuedAfterReading);
        const bool full = more - queued >= kFullRead;
        queued = more;
        if (!full) {
            break;
        }
    }
    return queued;
}

// After a burst, the X server's answer to a round trip: it comes behind every
// event it made before; returns the queue's length.
int32_t X11Keys::ReadBurst(int32_t queued) {
    if (queued <= kBurst) {
        return queued;
    }
    XSync(Dpy(display_), False);
    return XEventsQueued(Dpy(display_), QueuedAlready);
}

// Whether the release `event` is half of an auto-repeat: the next event,
// already read, presses the same key at the same time.
bool X11Keys::Repeat(const void* event) {
    const XKeyEvent& release = static_cast<const XEvent*>(event)->xkey;
    if (XEventsQueued(Dpy(display_), QueuedAlready) == 0) {
        return false;
    }
    XEvent next;
    XPeekEvent(Dpy(display_), &next);
    return next.type == KeyPress && next.xkey.keycode == release.keycode &&
           next.xkey.time == release.time;
}

// Every event queued is taken; in a backlog only the focus is kept track of.
int32_t X11Keys::Take(std::span<X11KeyChange, kBacklog> changes, bool& lost) {
    lost = false;
    if (display_ == nullptr) {
        return 0;
    }
    const int32_t queued = ReadBurst(ReadSome());
    const bool backlog = queued > kBacklog;
    lost = backlog;
    int32_t count = 0;
    const uint32_t read = ServerMilliseconds();
    XEvent event;
    for (int32_t i = 0; i < queued; ++i) {
        XNextEvent(Dpy(display_), &event);
        if ((event.type == FocusIn || event.type == FocusOut) && WindowsOwn(event.xfocus)) {
            focused_ = event.type == FocusIn;
            if (!backlog && !focused_) {
                changes[static_cast<size_t>(count++)].focusLost = true;
            }
            continue;
        }
        if (backlog || (event.type != KeyPress && event.type != KeyRelease)) {
            continue;
        }
        if (pairs_ && event.type == KeyRelease && Repeat(&event)) {
            XNextEvent(Dpy(display_), &event); // its press: the key stays down
            ++i;
            continue;
        }
        const uint8_t code = event.xkey.keycode >= 8 ? KeyCodeOfEvdev(event.xkey.keycode - 8) : 0;
        if (code != 0) {
            changes[static_cast<size_t>(count++)] =
                X11KeyChange{false, code, event.type == KeyPress,
                             HostStamp{static_cast<uint32_t>(event.xkey.time), read}};
        }
    }
    return count;
}

// XQueryKeymap's bits, one per X key code, 8 above the evdev code.
bool X11Keys::HeldKeys(std::bitset<256>& down) {
    down.reset();
    if (display_ == nullptr || !focused_) {
        return display_ != nullptr;
    }
    std::array<char, 32> keys{};
    if (XQueryKeymap(Dpy(display_), keys.data()) == 0) {
        return false;
    }
    for (unsigned keycode = 8; keycode < 256; ++keycode) {
        if ((static_cast<unsigned>(keys[keycode / 8]) >> (keycode % 8) & 1u) != 0) {
            const uint8_t code = KeyCodeOfEvdev(keycode - 8);
            down[code] = code != 0;
        }
    }
    return true;
}

} // namespace platform
