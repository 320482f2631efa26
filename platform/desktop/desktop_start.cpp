// The desktop program's start: which backend runs. The variable players
// already use to pick a video driver picks one: "wayland" is ours on
// Wayland, "x11" (or a headless driver a test names) is X11's. Without it,
// a Wayland compositor that WAYLAND_DISPLAY names and that answers is used;
// otherwise, or when it does not answer, X11. When neither works the
// problem names both.
#include <cstdlib>
#include <strings.h>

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

} // namespace

// Wayland or X11, as chosen above.
std::unique_ptr<System> StartSystem(DisplayLostHandler onDisplayLost, StartProblem& problem) {
    const std::string asked = AskedVideoDriver();
    if (strcasecmp(asked.c_str(), "wayland") == 0) {
        return StartWaylandSystem(onDisplayLost, problem);
    }
    if (!asked.empty() || !WaylandNamed()) {
        return StartSdlSystem(onDisplayLost, problem);
    }
    if (std::unique_ptr<System> system = StartWaylandSystem(onDisplayLost, problem)) {
        return system;
    }
    const std::string onWayland = problem.detail;
    problem = StartProblem{};
    std::unique_ptr<System> system = StartSdlSystem(onDisplayLost, problem);
    if (system == nullptr) {
        problem.detail = onWayland + "; and on X11: " + problem.detail;
    }
    return system;
}

} // namespace platform
