// SIGINT and SIGTERM as a request to close the program, for every desktop
// backend.
//
// The handlers only note that a signal came; the window's message pump turns
// that into a close request on the main thread. They are installed with
// SA_RESTART: the X11 connection treats a read cut short by a signal as a
// fatal error, so a signal must never interrupt one. (The X11 backend's
// library installs its own without it, which is why the platform uses these
// instead.) A wait with no timeout also watches StopWakeFd, so that a signal
// ends a rest.
//
// The note is process-wide, as a signal is: this file holds the one global
// the desktop backends share.
#pragma once

#include <string>

namespace platform {

// Called by a desktop backend's start. Returns "" or what sigaction refused.
std::string CatchStopSignals();

// Called by a desktop backend's end, and by its ReleaseStopRequests before the
// fatal report: the handlers that were there before come back.
void ReleaseStopSignals();

// Called by a desktop window's TakeStop. True when SIGINT or SIGTERM arrived
// since the last call.
bool TakeStopSignal();

// Called by the window's waits: a descriptor that becomes readable when a
// stop signal arrives (until TakeStopSignal), or -1 before CatchStopSignals.
int StopWakeFd();

// Called by a desktop window's StopPending: whether a stop signal is waiting
// for the pump, without taking it.
bool StopSignalPending();

} // namespace platform
