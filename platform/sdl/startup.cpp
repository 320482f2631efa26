#include "platform/sdl/startup.h"

#include "platform/sdl/stop_signals.h"

#include <SDL.h>
#include <cstring>

namespace platform {

namespace {

// Whether SDL_VIDEODRIVER names the headless driver that is running: SDL falls
// back on its offscreen driver by itself when it finds no display, and that
// must not pass for one.
bool HeadlessAskedFor() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* running = SDL_GetCurrentVideoDriver();
    return asked != nullptr && running != nullptr && SDL_strcasecmp(asked, running) == 0;
}

} // namespace

// Initialises SDL video and events, then catches the stop signals.
std::string StartPlatform() {
    SDL_SetMainReady();
    // SIGINT and SIGTERM are ours (see stop_signals.h), not SDL's.
    if (SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1") == SDL_FALSE) {
        return std::string("Cannot keep SDL off SIGINT and SIGTERM: ") + SDL_GetError();
    }
    // Stay composited on X11: the compositor is what keeps frames from tearing.
    if (SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0") == SDL_FALSE) {
        return std::string("Cannot ask SDL to keep the window composited: ") + SDL_GetError();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return std::string("No display: SDL could not start video: ") + SDL_GetError();
    }
    if (!HasDisplay() && !HeadlessAskedFor()) {
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return "No display: SDL found only its " + driver +
               " video driver, which shows nothing (set SDL_VIDEODRIVER=" + driver +
               " to run without a display on purpose)";
    }
    std::string signals = CatchStopSignals();
    if (!signals.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return signals;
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

} // namespace platform
