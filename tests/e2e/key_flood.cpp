// key_flood COUNT KEYSYM [held]: types COUNT key events (the key named
// KEYSYM down, then up, and again) into whatever window has the input focus,
// through XTest, as fast as the X server takes them: a flood of keys that
// arrives while the program under test runs. It says "flooding" on stdout
// once the first thousand have reached the X server, so that a script can
// act during the flood, and "done" once the last has. With "held" the key
// is left down at the end (COUNT is then odd in effect: one press more).
//
// Exit codes: 0 every event reached the X server, 2 bad arguments, no X
// server or no XTest; each failure says why on stderr.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The events sent between two waits for the X server to catch up.
constexpr long kChunk = 1000;

// Reads a count of 1 to 10 000 000; false if it is not one.
bool ParseCount(const char* text, long& count) {
    errno = 0;
    char* end = nullptr;
    count = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && count >= 1 && count <= 10000000;
}

// Sends `count` events of `keycode`, down and up by turns, then the press
// that leaves it held if `held`.
void Flood(Display* display, unsigned keycode, long count, bool held) {
    for (long i = 0; i < count; ++i) {
        XTestFakeKeyEvent(display, keycode, i % 2 == 0 ? True : False, CurrentTime);
        if ((i + 1) % kChunk == 0) {
            XSync(display, False);
            if (i + 1 == kChunk) {
                std::puts("flooding");
                std::fflush(stdout);
            }
        }
    }
    if (count % 2 != 0) {
        XTestFakeKeyEvent(display, keycode, False, CurrentTime); // the last press let go
    }
    if (held) {
        XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    }
    XSync(display, False);
    std::puts("done");
}

} // namespace

int main(int argc, char** argv) {
    long count = 0;
    const bool held = argc == 4 && std::strcmp(argv[3], "held") == 0;
    if ((argc != 3 && !held) || !ParseCount(argv[1], count)) {
        std::fprintf(stderr, "usage: key_flood COUNT KEYSYM [held] (COUNT from 1 to 10000000)\n");
        return 2;
    }
    const KeySym keysym = XStringToKeysym(argv[2]);
    if (keysym == NoSymbol) {
        std::fprintf(stderr, "key_flood: '%s' names no key\n", argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "key_flood: cannot open the X display '%s'\n",
                     std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (XTestQueryExtension(display, &event, &error, &major, &minor) == False) {
        std::fprintf(stderr, "key_flood: the X server has no XTest extension\n");
        XCloseDisplay(display);
        return 2;
    }
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    if (keycode == 0) {
        std::fprintf(stderr, "key_flood: no key of the keyboard types '%s'\n", argv[2]);
        XCloseDisplay(display);
        return 2;
    }
    Flood(display, keycode, count, held);
    XCloseDisplay(display);
    return 0;
}
