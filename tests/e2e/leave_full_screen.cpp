// leave_full_screen WINDOW-ID: asks the window manager to take an X window
// out of full screen by itself, as a pager or the manager's own key does: a
// _NET_WM_STATE client message removing _NET_WM_STATE_FULLSCREEN, sent to the
// root window (EWMH). The program in the window is not asked.
//
// Exit codes: 0 the request was delivered to the X server, 2 bad arguments or
// an X error; each failure says why on stderr.
#include <X11/Xlib.h>

#include "x_window_tool.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr long kRemove = 0;    // _NET_WM_STATE_REMOVE
constexpr long kFromPager = 2; // the source indication of a pager

// Sends the root the request to take `window` out of full screen.
bool SendRemove(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kRemove;
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = kFromPager;
    return XSendEvent(display, DefaultRootWindow(display), False,
                      SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
}

int Run(Window window) {
    Display* display = x_window_tool::OpenDisplay("leave_full_screen");
    if (display == nullptr) {
        return 2;
    }
    int code = 0;
    if (!SendRemove(display, window)) {
        std::fprintf(stderr, "leave_full_screen: XSendEvent for window 0x%lx failed\n", window);
        code = 2;
    }
    return x_window_tool::CloseDisplay(display, "leave_full_screen", window, code);
}

} // namespace

int main(int argc, char** argv) {
    Window window = 0;
    if (!x_window_tool::ReadWindowArgument(argc, argv, "leave_full_screen", window)) {
        return 2;
    }
    return Run(window);
}
