// The display failing the program while it runs, on X11.
//
// The connection lost. When the X server dies or drops the connection, Xlib
// calls its I/O error handler from inside whatever X call noticed, and the
// connection cannot be used again: the program must end there. Xlib's own
// handler prints its text and exits; this one tells the program's handler
// first, so the program ends with its own report. Its detail says that the
// X server closed the connection when the socket reads its end, and names
// the system's error only when the socket has one: errno alone may be left
// over from a read that merely found nothing yet.
//
// A request refused. For a request the X server refuses (a protocol error),
// Xlib's own handler prints a dump of it and exits. SDL puts a handler in
// front of it that sets back a display mode it changed (the game changes
// none) and then calls Xlib's; ours replaces both once SDL has started, and
// SDL puts ours back after the calls it expects to fail. Nothing may be
// asked of the X server inside that handler, so it only notes the first
// refusal; the window ends the program with it after its X calls
// (EndOnX11Refusal), where a message box can still be shown. A refusal
// about the window itself (BadWindow, BadDrawable), or the window's own
// DestroyNotify, means another program destroyed the window.
#pragma once

#include "platform/system/system.h"

namespace platform {

// Called by StartSystem before StartPlatform: what runs when the display
// fails the program (system.h).
void SetDisplayLostHandler(DisplayLostHandler handler);

// Called by StartPlatform once SDL runs on X11: installs the I/O error
// handler and the protocol error handler.
void WatchX11Connection();

// Called by the SDL window once it is made: its connection (Xlib's Display),
// whose refusals are the program's (another connection in the process keeps
// the handler it had before), and its X window, which a refusal naming it,
// or its DestroyNotify, says another program destroyed.
void WatchX11Window(void* display, unsigned long window);

// Called by the window's keys (x11_keys.h) once their connection is open:
// its refusals are the program's too.
void WatchX11Keys(void* display);

// Called by the SDL window for the DestroyNotify of `window` that SDL read.
void NoteX11Destroyed(unsigned long window);

// Called by the SDL window after its X calls: when the X server refused a
// request since, or destroyed the watched window, tells the program's
// handler and ends the process with exit code 1. Else returns.
void EndOnX11Refusal();

} // namespace platform
