#include "platform/sdl/startup.h"

#include "platform/desktop/stop_signals.h"
#include "platform/sdl/display_lost.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Set by StartPlatform when it found no display to show a window on.
bool displayMissing = false;

// When the user chose no video driver: SDL's drivers in SDL's own order,
// leaving out SDL's Wayland driver, which has no window surface of its own
// (the game's first frame would fail): Wayland is the desktop's own backend
// (platform/wayland/), chosen before SDL starts. Returns false only when SDL
// refuses the hint.
bool ChooseVideoDrivers() {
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
