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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The first X error seen, if any; reported after XSync.
char g_x_error[256];

// Notes an X protocol error instead of Xlib's default of ending the program.
int NoteXError(Display* display, XErrorEvent* error) {
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::snprintf(g_x_error, sizeof g_x_error, "%s (request %d)", text, error->request_code);
    return 0;
}

// Reads a window id given in decimal or 0x hex; false if it is not one.
bool ParseWindow(const char* text, Window& window) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0x1FFFFFFFu) {
        return false;
    }
    window = static_cast<Window>(value);
    return true;
}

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
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "send_close: cannot open display '%s'\n", name ? name : "(unset)");
        return 2;
    }
    XSetErrorHandler(NoteXError);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int code = 0;
    if (!TakesDelete(display, window, deleteWindow)) {
        if (g_x_error[0] != '\0') {
            std::fprintf(stderr, "send_close: cannot read WM_PROTOCOLS of window 0x%lx: %s\n",
                         window, g_x_error);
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
    XSync(display, False);
    if (code == 0 && g_x_error[0] != '\0') {
        std::fprintf(stderr, "send_close: X error for window 0x%lx: %s\n", window, g_x_error);
        code = 2;
    }
    XCloseDisplay(display);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    Window window = 0;
    if (argc != 2 || !ParseWindow(argv[1], window)) {
        std::fprintf(stderr, "usage: send_close WINDOW-ID (decimal or 0x hex), got '%s'\n",
                     argc >= 2 ? argv[1] : "");
        return 2;
    }
    return Run(window);
}
