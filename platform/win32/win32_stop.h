// Stop requests from a console: Ctrl+C, Ctrl+Break, or the console closing,
// when the game was started from one. The console's handler runs on a
// thread of the system's own; it only sets a flag and signals an event,
// which the window's waits include, so a rest ends on it too.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace platform {

// Called by StartSystem: installs the handler. "" or what the system refused.
std::string CatchStopRequests();

// Called by the fatal report: from then on Ctrl+C ends the program at once,
// as the system's own handler does.
void ReleaseStopRequests();

// The event a stop request signals (null before CatchStopRequests).
HANDLE StopEvent();

// Whether a stop request is pending; taking it clears it.
bool StopRequested();
bool TakeStopRequest();

} // namespace platform
