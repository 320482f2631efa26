#include "platform/sdl/display_lost.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

DisplayLostHandler lostHandler = nullptr;

// Xlib's I/O error handler: says which display was lost and how, then ends
// the process, since Xlib cannot go on with the connection.
extern "C" int OnX11ConnectionLost(Display* display) {
    const int error = errno;
    char detail[512];
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::snprintf(detail, sizeof detail, "Xlib: the connection to X server %s broke (%s)",
                  name != nullptr ? name : "(unknown)",
                  error != 0 ? std::strerror(error) : "closed by the server");
    if (lostHandler != nullptr) {
        lostHandler(detail);
    }
    _exit(1);
}

} // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) {
    lostHandler = handler;
}

void WatchX11Connection() {
    XSetIOErrorHandler(OnX11ConnectionLost);
}

} // namespace platform
