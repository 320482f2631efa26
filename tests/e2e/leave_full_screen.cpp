// leave_full_screen WINDOW-ID: asks the window manager to take an X window
// out of full screen by itself, as a pager or the manager's own key does: a
// _NET_WM_STATE client message removing _NET_WM_STATE_FULLSCREEN, sent to the
// root window (EWMH). The program in the window is not asked.
//
// Exit codes: 0 the request was delivered to the X server, 2 bad arguments or
// an X error; each failure says why on stderr.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long kRemove = 0;    // _NET_WM_STATE_REMOVE
constexpr long kFromPager = 2; // the source indication of a pager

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
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "leave_full_screen: cannot open display '%s'\n",
                     name ? name : "(unset)");
        return 2;
    }
    XSetErrorHandler(NoteXError);
    int code = 0;
    if (!SendRemove(display, window)) {
        std::fprintf(stderr, "leave_full_screen: XSendEvent for window 0x%lx failed\n", window);
        code = 2;
    }
    XSync(display, False);
    if (code == 0 && g_x_error[0] != '\0') {
        std::fprintf(stderr, "leave_full_screen: X error for window 0x%lx: %s\n", window,
                     g_x_error);
        code = 2;
    }
    XCloseDisplay(display);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    Window window = 0;
    if (argc != 2 || !ParseWindow(argv[1], window)) {
        std::fprintf(stderr, "usage: leave_full_screen WINDOW-ID (decimal or 0x hex), got '%s'\n",
                     argc >= 2 ? argv[1] : "");
        return 2;
    }
    return Run(window);
}
