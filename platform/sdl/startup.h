// Starting and stopping SDL's video and event subsystems, once per run: the
// SDL backend's StartSystem and SdlSystem's end.
#pragma once

#include <string>

namespace platform {

// Called by StartSystem before any window exists. Starts SDL video and events,
// catches SIGINT and SIGTERM as close requests (stop_signals.h) and, on X11,
// watches the display connection (display_lost.h). Returns "" on success, or
// a sentence saying what failed (for stderr, then exit non-zero). Never blocks
// waiting for a display. A headless driver counts as no display unless
// SDL_VIDEODRIVER asks for it by name (as the tests do). Without
// SDL_VIDEODRIVER, SDL's own Wayland driver is never tried (Wayland is the
// desktop's other backend).
std::string StartPlatform();

// Called by ~SdlSystem after every window is gone. Undoes StartPlatform.
void StopPlatform();

// After a successful StartPlatform: true when SDL drives a real display,
// false for the headless drivers (dummy, offscreen) that tests use.
bool HasDisplay();

// After a failed StartPlatform: true when it failed for want of a display to
// show a window on, false when something else failed.
bool DisplayMissing();

} // namespace platform
