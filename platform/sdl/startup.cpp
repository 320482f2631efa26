#include "platform/sdl/startup.h"

#include "platform/desktop/stop_signals.h"
#include "platform/sdl/display_lost.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// SDL's video drivers in SDL's own order, comma-separated, leaving out SDL's
// Wayland driver, which has no window surface of its own (the game's first
// frame would fail): Wayland is the desktop's own backend (platform/wayland/).
std::string SdlDriversButWayland() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name != nullptr && SDL_strcasecmp(name, "wayland") != 0) {
            drivers += (drivers.empty() ? "" : ", ") + std::string(name);
        }
    }
    return drivers;
}

// Whether SDL has a video driver of this name (case aside, as SDL compares).
bool SdlHasDriver(const std::string& driver) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name != nullptr && SDL_strcasecmp(name, driver.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Has SDL start on `driver` alone ("": SDL's drivers but its Wayland one).
// The hint overrides SDL_VIDEODRIVER, which may hold a list. False when SDL
// refuses the hint.
bool ChooseVideoDriver(const std::string& driver) {
    std::string drivers = driver;
    if (drivers.empty()) {
        for (const char c : SdlDriversButWayland()) {
            if (c != ' ') {
                drivers += c;
            }
        }
    }
    return SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE) ==
           SDL_TRUE;
}

// Fails the start with `kind` and `detail`, SDL's video stopped again.
bool Refuse(StartProblem& problem, StartProblem::Kind kind, const std::string& detail) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    problem.kind = kind;
    problem.detail = detail;
    return false;
}

// Whether a window on the running driver has a surface to draw on, as the
// game's window needs at its first frame: a hidden window of one pixel asks.
// `error` says why not.
bool DriverDraws(std::string& error) {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return false;
    }
    const bool draws = SDL_GetWindowSurface(probe) != nullptr;
    if (!draws) {
        const std::string why = SDL_GetError();
        error = "SDL_GetWindowSurface gave none" + (why.empty() ? "" : ": " + why);
    }
    SDL_DestroyWindow(probe);
    return draws;
}

// Starts SDL video and events on the driver chosen; false with the problem.
bool StartVideo(const std::string& driver, StartProblem& problem) {
    if (!driver.empty() && !SdlHasDriver(driver)) {
        problem.kind = StartProblem::Kind::kUnknownDriver;
        problem.detail = "SDL has no video driver named '" + driver + "'; it has " +
                         SdlDriversButWayland() + ", and wayland is the game's own";
        return false;
    }
    if (!ChooseVideoDriver(driver)) {
        problem.detail = std::string("Cannot choose SDL's video driver: ") + SDL_GetError();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        problem.kind = StartProblem::Kind::kNoDisplay;
        problem.detail = std::string("No display: SDL could not start video: ") + SDL_GetError();
        return false;
    }
    const std::string running = SDL_GetCurrentVideoDriver();
    // SDL falls back on its offscreen driver by itself when it finds no
    // display; that counts as one only when asked for by name (as tests do).
    if (!HasDisplay() && SDL_strcasecmp(driver.c_str(), running.c_str()) != 0) {
        return Refuse(problem, StartProblem::Kind::kNoDisplay,
                      "No display: SDL found only its " + running +
                          " video driver, which shows nothing (set SDL_VIDEODRIVER=" + running +
                          " to run without a display on purpose)");
    }
    std::string why;
    if (!DriverDraws(why)) {
        return Refuse(problem, StartProblem::Kind::kDriverCannotDraw,
                      "SDL's " + running +
                          " video driver gives a window no surface for the game to draw on (" +
                          why + ")");
    }
    return true;
}

} // namespace

// Initialises SDL video and events, then catches the stop signals and hears
// of a lost display.
bool StartPlatform(const std::string& driver, StartProblem& problem) {
    SDL_SetMainReady();
    // SIGINT and SIGTERM are ours (see stop_signals.h), not SDL's.
    if (SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1") == SDL_FALSE) {
        problem.detail = std::string("Cannot keep SDL off SIGINT and SIGTERM: ") + SDL_GetError();
        return false;
    }
    // Stay composited on X11: the compositor is what keeps frames from tearing.
    if (SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0") == SDL_FALSE) {
        problem.detail =
            std::string("Cannot ask SDL to keep the window composited: ") + SDL_GetError();
        return false;
    }
    // The window surface is the system's own framebuffer, not a GL texture.
    if (SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") == SDL_FALSE) {
        problem.detail =
            std::string("Cannot ask SDL for the system's own framebuffer: ") + SDL_GetError();
        return false;
    }
    if (!StartVideo(driver, problem)) {
        return false;
    }
    // Game controllers are a way to play, not a need: without them the
    // keyboard plays, and stderr says why there are none.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "game controllers cannot be used: %s\n", SDL_GetError());
    }
    const std::string signals = CatchStopSignals();
    if (!signals.empty()) {
        return Refuse(problem, StartProblem::Kind::kOther, signals);
    }
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        WatchX11Connection();
    }
    return true;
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
           std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "evdev") != 0;
}

} // namespace platform
