#include "x_window_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace x_window_tool {
namespace {

// The last X error seen, if any; reported after XSync.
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

} // namespace

bool ReadWindowArgument(int argc, char** argv, const char* tool, Window& window) {
    if (argc == 2 && ParseWindow(argv[1], window)) {
        return true;
    }
    std::fprintf(stderr, "usage: %s WINDOW-ID (decimal or 0x hex), got '%s'\n", tool,
                 argc >= 2 ? argv[1] : "");
    return false;
}

Display* OpenDisplay(const char* tool) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: cannot open display '%s'\n", tool, name ? name : "(unset)");
        return nullptr;
    }
    XSetErrorHandler(NoteXError);
    return display;
}

const char* LastXError() {
    return g_x_error;
}

int CloseDisplay(Display* display, const char* tool, Window window, int code) {
    XSync(display, False);
    if (code == 0 && g_x_error[0] != '\0') {
        std::fprintf(stderr, "%s: X error for window 0x%lx: %s\n", tool, window, g_x_error);
        code = 2;
    }
    XCloseDisplay(display);
    return code;
}

} // namespace x_window_tool
