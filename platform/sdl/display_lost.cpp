#include "platform/sdl/display_lost.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

DisplayLostHandler lostHandler = nullptr;
XErrorHandler previousHandler = nullptr;
Display* watchedDisplay = nullptr;
Display* keysDisplay = nullptr;
unsigned long watchedWindow = 0;

// The first refusal noted since the program started, kept for
// EndOnX11Refusal: its kind and its detail.
bool refused = false;
DisplayLoss::Kind refusalKind = DisplayLoss::Kind::kRequestRefused;
char refusalDetail[512];

// The display's name as Xlib has it.
const char* NameOf(Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    return name != nullptr && name[0] != '\0' ? name : "(unknown)";
}

// Whether the errno a failed read or write left is an error of its own, not
// a read that found nothing yet.
bool RealError(int error) {
    return error != 0 && error != EAGAIN && error != EWOULDBLOCK && error != EINTR;
}

// What became of the connection, from its socket: closed by the server (the
// socket reads its end, or was reset: the server went with our requests
// unread), broken with the socket's own error, or, with the socket still
// open, the error Xlib's last read or write left in `error`.
void DescribeLoss(Display* display, int error, char* detail, size_t size) {
    const int fd = display != nullptr ? ConnectionNumber(display) : -1;
    char byte = 0;
    const ssize_t got = fd >= 0 ? recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) : -1;
    const int socketError = got < 0 ? errno : 0;
    if (got == 0 || socketError == ECONNRESET || socketError == EPIPE) {
        std::snprintf(detail, size,
                      "Xlib: the X server %s closed the connection (it was shut down or killed)",
                      NameOf(display));
    } else if (fd >= 0 && RealError(socketError)) {
        std::snprintf(detail, size, "Xlib: the connection to X server %s broke (%s)",
                      NameOf(display), std::strerror(socketError));
    } else if (RealError(error)) {
        std::snprintf(detail, size, "Xlib: the connection to X server %s broke (%s)",
                      NameOf(display), std::strerror(error));
    } else {
        std::snprintf(detail, size, "Xlib: the connection to X server %s broke off unread",
                      NameOf(display));
    }
}

// Xlib's I/O error handler: says which display was lost and how, then ends
// the process, since Xlib cannot go on with the connection.
extern "C" int OnX11ConnectionLost(Display* display) {
    const int error = errno;
    char detail[512];
    DescribeLoss(display, error, detail, sizeof detail);
    if (lostHandler != nullptr) {
        lostHandler(DisplayLoss{DisplayLoss::Kind::kConnectionLost, detail});
    }
    _exit(1);
}

// Xlib's protocol error handler: notes the first refusal on the window's
// connection, in Xlib's own words for the error and the request's codes. A
// connection of another's in the process (a test's) keeps the handler it
// had.
extern "C" int OnX11Refusal(Display* display, XErrorEvent* error) {
    if (watchedDisplay != nullptr && display != watchedDisplay && display != keysDisplay &&
        previousHandler != nullptr) {
        return previousHandler(display, error);
    }
    if (refused) {
        return 0;
    }
    refused = true;
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    const bool aboutWindow = watchedWindow != 0 && error->resourceid == watchedWindow &&
                             (error->error_code == BadWindow || error->error_code == BadDrawable);
    refusalKind =
        aboutWindow ? DisplayLoss::Kind::kWindowDestroyed : DisplayLoss::Kind::kRequestRefused;
    std::snprintf(refusalDetail, sizeof refusalDetail,
                  "Xlib: X server %s refused request %u.%u on 0x%lx: %s", NameOf(display),
                  static_cast<unsigned>(error->request_code),
                  static_cast<unsigned>(error->minor_code), error->resourceid, text);
    return 0;
}

} // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) {
    lostHandler = handler;
}

void WatchX11Connection() {
    XSetIOErrorHandler(OnX11ConnectionLost);
    XErrorHandler previous = XSetErrorHandler(OnX11Refusal);
    if (previous != OnX11Refusal) {
        previousHandler = previous;
    }
}

void WatchX11Window(void* display, unsigned long window) {
    watchedDisplay = static_cast<Display*>(display);
    watchedWindow = window;
}

void WatchX11Keys(void* display) {
    keysDisplay = static_cast<Display*>(display);
}

void NoteX11Destroyed(unsigned long window) {
    if (refused || window != watchedWindow || watchedWindow == 0) {
        return;
    }
    refused = true;
    refusalKind = DisplayLoss::Kind::kWindowDestroyed;
    std::snprintf(refusalDetail, sizeof refusalDetail,
                  "Xlib: window 0x%lx was destroyed by another client of the X server", window);
}

void EndOnX11Refusal() {
    if (!refused) {
        return;
    }
    if (lostHandler != nullptr) {
        lostHandler(DisplayLoss{refusalKind, refusalDetail});
    }
    _exit(1);
}

} // namespace platform
