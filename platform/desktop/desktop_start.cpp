// The desktop program's start: which backend runs. The variable players
// already use to pick a video driver picks one, read as the X11 backend's
// library reads it: a list of names separated by commas, tried in order, the
// first that starts wins. "wayland" is ours on Wayland; any other name is
// the X11 backend's driver of that name (x11, or a headless driver a test
// names). Without it, a Wayland compositor that WAYLAND_DISPLAY names is
// tried first, then the X11 backend's own order (X11 first). A display that
// was there but failed (it did not answer, it lacks what the window needs,
// its driver cannot draw) is given up on with a line on stderr before the
// next is tried; a missing one quietly. When none starts, the problem names
// each.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "platform/desktop/video_drivers.h"
#include "platform/sdl/sdl_system.h"
#include "platform/system/system.h"
#include "platform/wayland/wayland_system.h"

namespace platform {

namespace {

// Whether WAYLAND_DISPLAY names a compositor to try.
bool WaylandNamed() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && name[0] != '\0';
}

bool IsWayland(const std::string& driver) {
    return strcasecmp(driver.c_str(), "wayland") == 0;
}

// The drivers to try in order: the player's, else Wayland where one is
// named, then the X11 backend's own choice ("").
std::vector<std::string> DriversToTry() {
    std::vector<std::string> drivers = VideoDriverNames(AskedVideoDriver());
    if (drivers.empty()) {
        if (WaylandNamed()) {
            drivers.emplace_back("wayland");
        }
        drivers.emplace_back("");
    }
    return drivers;
}

// Whether the driver is X11's ("" is the X11 backend's own order, X11 first).
bool IsX11(const std::string& driver) {
    return driver.empty() || strcasecmp(driver.c_str(), "x11") == 0;
}

// What a driver to try is called in messages ("X11").
std::string Named(const std::string& driver) {
    if (IsWayland(driver)) {
        return "Wayland";
    }
    return IsX11(driver) ? "X11" : "the " + driver + " video driver";
}

// How the problem of a later try is introduced ("on X11").
std::string Where(const std::string& driver) {
    return (IsWayland(driver) || IsX11(driver) ? "on " : "with ") + Named(driver);
}

// Our Wayland backend for "wayland", the X11 backend on the driver named otherwise.
std::unique_ptr<System> StartOn(const std::string& driver, DisplayLostHandler onDisplayLost,
                                StartProblem& problem) {
    if (IsWayland(driver)) {
        return StartWaylandSystem(onDisplayLost, problem);
    }
    return StartSdlSystem(onDisplayLost, problem, driver);
}

// Adds a later try's problem to those before it: its words after theirs,
// and its kind where theirs was only that no display was there.
void AddProblem(StartProblem& problem, const StartProblem& tried, const std::string& driver,
                bool first) {
    if (first) {
        problem = tried;
        return;
    }
    problem.detail += "; and " + Where(driver) + ": " + tried.detail;
    if (problem.kind == StartProblem::Kind::kNoDisplay) {
        problem.kind = tried.kind;
    }
}

} // namespace

// The first of the drivers to try that starts.
std::unique_ptr<System> StartSystem(DisplayLostHandler onDisplayLost, StartProblem& problem) {
    const std::vector<std::string> drivers = DriversToTry();
    for (size_t i = 0; i < drivers.size(); ++i) {
        StartProblem tried;
        if (std::unique_ptr<System> system = StartOn(drivers[i], onDisplayLost, tried)) {
            return system;
        }
        AddProblem(problem, tried, drivers[i], i == 0);
        const bool last = i + 1 == drivers.size();
        if (!last && tried.kind != StartProblem::Kind::kNoDisplay) {
            std::fprintf(stderr, "stickgame: %s; trying %s instead\n", tried.detail.c_str(),
                         Named(drivers[i + 1]).c_str());
        }
    }
    return nullptr;
}

} // namespace platform
