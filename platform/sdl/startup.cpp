#include "platform/sdl/startup.h"

#include "platform/sdl/display_lost.h"
#include "platform/sdl/stop_signals.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Set by StartPlatform when it found no display to show a window on.
bool displayMissing = false;

// Whether a Wayland display could be reached at all: libwayland needs either
// an absolute WAYLAND_DISPLAY or an absolute XDG_RUNTIME_DIR to look in, and
// without both it prints a complaint of its own on stderr.
bool WaylandReachable() {
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (socket != nullptr && socket[0] == '/') || (runtime != nullptr && runtime[0] == '/');
}

// When the user chose no video driver: SDL's drivers in SDL's own order,
// leaving out Wayland where no Wayland display can exist, so that SDL does not
// probe what cannot work. Returns false only when SDL refuses the hint.
bool ChooseVideoDrivers() {
    if (WaylandReachable()) {
        return true;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name != nullptr && std::strcmp(name, "wayland") != 0) {
            drivers += (drivers.empty() ? "" : ",") + std::string(name);
        }
    }
    return drivers.empty() || SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str()) == SDL_TRUE;
}

} // namespace

// Initialises SDL video and events, then catches the stop signals and hears
// of a lost display.
std::string StartPlatform() {
    displayMissing = false;
    SDL_SetMainReady();
    // SIGINT and SIGTERM are ours (see stop_signals.h), not SDL's.
    if (SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1") == SDL_FALSE) {
        return std::string("Cannot keep SDL off SIGINT and SIGTERM: ") + SDL_GetError();
    }
    // Stay composited on X11: the compositor is what keeps frames from tearing.
    if (SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0") == SDL_FALSE) {
        return std::string("Cannot ask SDL to keep the window composited: ") + SDL_GetError();
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string askedFor = asked != nullptr ? asked : "";
    if (askedFor.empty() && !ChooseVideoDrivers()) {
        return std::string("Cannot choose SDL's video driver: ") + SDL_GetError();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        displayMissing = true;
        return std::string("No display: SDL could not start video: ") + SDL_GetError();
    }
    // SDL falls back on its offscreen driver by itself when it finds no
    // display; that counts as one only when asked for by name (as tests do).
    if (!HasDisplay() && SDL_strcasecmp(askedFor.c_str(), SDL_GetCurrentVideoDriver()) != 0) {
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        displayMissing = true;
        return "No display: SDL found only its " + driver +
               " video driver, which shows nothing (set SDL_VIDEODRIVER=" + driver +
               " to run without a display on purpose)";
    }
    // Game controllers are a way to play, not a need: without them the
    // keyboard plays, and stderr says why there are none.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "game controllers cannot be used: %s\n", SDL_GetError());
    }
    std::string signals = CatchStopSignals();
    if (!signals.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return signals;
    }
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        WatchX11Connection();
    }
    return "";
}

// Shuts SDL down.
void StopPlatform() {
    ReleaseStopSignals();
    SDL_Quit();
}

// Whether the running video driver is a real one.
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0;
}

bool DisplayMissing() {
    return displayMissing;
}

} // namespace platform
