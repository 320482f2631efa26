// send_close WINDOW-ID: asks an X window to close, the way a window manager's
// close button does. The window must list WM_DELETE_WINDOW among its
// WM_PROTOCOLS; it then gets a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW and decides itself what to do. (Destroying the window
// from outside, as `xdotool windowclose` does, is not a close request: the
// program loses its window under its feet.)
//
// Exit codes: 0 the request was delivered to the X server, 1 the window does
// not take close requests, 2 bad arguments or an X error; each failure says
// why on stderr.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x_window_tool.h"

#include <cstdio>
#include <cstring>

namespace {

// True when `window` lists WM_DELETE_WINDOW in its WM_PROTOCOLS.
bool TakesDelete(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || protocols[i] == deleteWindow;
    }
    XFree(protocols);
    return found;
}

// Sends WM_PROTOCOLS / WM_DELETE_WINDOW to `window`; false if Xlib refused.
bool SendDelete(Display* display, Window window, Atom protocols, Atom deleteWindow) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    return XSendEvent(display, window, False, NoEventMask, &event) != 0;
}

// Opens the display, checks the window and sends the request.
int Run(Window window) {
    Display* display = x_window_tool::OpenDisplay("send_close");
    if (display == nullptr) {
        return 2;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int code = 0;
    if (!TakesDelete(display, window, deleteWindow)) {
        if (x_window_tool::LastXError()[0] != '\0') {
            std::fprintf(stderr, "send_close: cannot read WM_PROTOCOLS of window 0x%lx: %s\n",
                         window, x_window_tool::LastXError());
            code = 2;
        } else {
            std::fprintf(stderr, "send_close: window 0x%lx does not take WM_DELETE_WINDOW\n",
                         window);
            code = 1;
        }
    } else if (!SendDelete(display, window, protocols, deleteWindow)) {
        std::fprintf(stderr, "send_close: XSendEvent to window 0x%lx failed\n", window);
        code = 2;
    }
    return x_window_tool::CloseDisplay(display, "send_close", window, code);
}

} // namespace

int main(int argc, char** argv) {
    Window window = 0;
    if (!x_window_tool::ReadWindowArgument(argc, argv, "send_close", window)) {
        return 2;
    }
    return Run(window);
}
