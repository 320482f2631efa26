// Starting and stopping SDL's video and event subsystems, once per run: the
// SDL backend's StartSystem and SdlSystem's end.
#pragma once

#include <string>

#include "platform/system/system.h"

namespace platform {

// Called by StartSdlSystem before any window exists. Starts SDL video and
// events on the one video driver `driver` names (as SDL_VIDEODRIVER's names
// go; "" is SDL's own order, leaving out SDL's Wayland driver, since Wayland
// is the desktop's other backend), makes sure the driver gives a window a
// surface to draw on, catches SIGINT and SIGTERM as close requests
// (stop_signals.h) and, on X11, watches the display connection
// (display_lost.h). False with `problem` saying what failed and its kind (a
// driver SDL does not have, no display, a driver with no window surface, or
// something else). Never blocks waiting for a display. A headless driver
// counts as no display unless `driver` names it (as the tests do).
bool StartPlatform(const std::string& driver, StartProblem& problem);

// Called by ~SdlSystem after every window is gone. Undoes StartPlatform.
void StopPlatform();

// After a successful StartPlatform: true when SDL drives a real display,
// false for the headless drivers (dummy, offscreen) that tests use.
bool HasDisplay();

} // namespace platform
