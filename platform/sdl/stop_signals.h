// SIGINT and SIGTERM as a request to close the program.
//
// The handlers only note that a signal came; the window's message pump turns
// that into a close request on the main thread. They are installed with
// SA_RESTART: the X11 connection treats a read cut short by a signal as a
// fatal error, so a signal must never interrupt one. (SDL's own handlers are
// installed without it, which is why the platform uses these instead.)
//
// The note is process-wide, as a signal is: this file holds the one global
// of the SDL backend.
#pragma once

#include <string>

namespace platform {

// Called by StartPlatform. Returns "" or what sigaction refused.
std::string CatchStopSignals();

// Called by StopPlatform, and by SdlSystem::ReleaseStopRequests before the
// fatal report: the handlers that were there before come back.
void ReleaseStopSignals();

// Called by SdlWindow::PumpMessages. True when SIGINT or SIGTERM arrived since
// the last call.
bool TakeStopSignal();

// Called by the window's waits: a descriptor that becomes readable when a
// stop signal arrives (until TakeStopSignal), or -1 before CatchStopSignals.
int StopWakeFd();

// Called by SdlWindow::WaitUntil: whether a stop signal is waiting for the
// pump, without taking it.
bool StopSignalPending();

} // namespace platform
