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

} // namespace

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

} // namespace x_window_tool
