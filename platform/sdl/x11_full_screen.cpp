/*
 * Follows the window's full-screen state through its X property. After Attach, Changed picks out
 * the messages that announce a change, and Read then fetches the list afresh, because the event
 * names the property but not its value.
 */
#include "platform/sdl/x11_full_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

void X11FullScreen::Attach(void* display, unsigned long window) {
    display_ = display;
    window_ = window;
    Display* dpy = static_cast<Display*>(display);
    state_ = XInternAtom(dpy, "_NET_WM_STATE", False);
    fullScreen_ = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
}

bool X11FullScreen::Changed(const SDL_SysWMmsg& message) const {
    if (display_ == nullptr || message.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& event = message.msg.x11.event;
    // A deletion of the property passes too, so leaving the last special state is noticed.
    return event.type == PropertyNotify && event.xproperty.window == window_ &&
           event.xproperty.atom == state_;
}

// The property is a list of atoms; the window manager deletes it or leaves
// it empty for a window in no special state.
std::optional<bool> X11FullScreen::Read() const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(static_cast<Display*>(display_), window_, state_, 0, 1024, False,
                           XA_ATOM, &type, &format, &count, &after, &data) != Success) {
        return std::nullopt;
    }
    bool on = false;
    // A missing property still returns Success, with type None and format 0, and so reads as
    // false.
    if (type == XA_ATOM && format == 32) {
        // Xlib returns format 32 items as longs, 8 bytes each on 64-bit Linux, hence Atom and not
        // uint32_t.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            on = on || atoms[i] == fullScreen_;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return on;
}

} // namespace platform
