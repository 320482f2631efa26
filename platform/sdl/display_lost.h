// The display going away while the program runs.
//
// When the X server dies or drops the connection, Xlib calls its I/O error
// handler from inside whatever X call noticed, and the connection cannot be
// used again: the program must end there. Xlib's own handler prints its text
// and exits; this one tells the program's handler first, so the program ends
// with its own report.
#pragma once

#include "platform/system/system.h"

namespace platform {

// Called by StartSystem before StartPlatform: what runs when the display is
// lost (system.h). It runs inside the X call that noticed.
void SetDisplayLostHandler(DisplayLostHandler handler);

// Called by StartPlatform once SDL runs on X11: installs the I/O error handler.
void WatchX11Connection();

} // namespace platform
