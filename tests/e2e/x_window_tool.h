// What the small X tools of the real-window tests share (send_close,
// leave_full_screen): a window id read from the command line, the display
// opened with its failure said, X errors noted instead of ending the tool,
// and the display closed once the server has taken every request.
#pragma once

#include <X11/Xlib.h>

namespace x_window_tool {

// Reads the command line `tool WINDOW-ID` (decimal or 0x hex); false, with the usage on stderr,
// when it is not that.
bool ReadWindowArgument(int argc, char** argv, const char* tool, Window& window);

// Opens $DISPLAY with X errors noted rather than fatal; null, with a line on
// stderr naming `tool` and the display, when it cannot.
Display* OpenDisplay(const char* tool);

// The last X error noted since the display was opened ("" if none).
const char* LastXError();

// Waits until the server has taken every request, then closes the display.
// Returns `code`, or 2 when it was 0 and an X error was noted (said on stderr,
// naming `tool` and `window`).
int CloseDisplay(Display* display, const char* tool, Window window, int code);

} // namespace x_window_tool
