// What the small X tools of the real-window tests share (send_close,
// leave_full_screen): a window id read from the command line, the display
// opened with its failure said, and X errors noted instead of ending the tool.
#pragma once

#include <X11/Xlib.h>

namespace x_window_tool {

// Reads a window id given in decimal or 0x hex; false if it is not one.
bool ParseWindow(const char* text, Window& window);

// Opens $DISPLAY with X errors noted rather than fatal; null, with a line on
// stderr naming `tool` and the display, when it cannot.
Display* OpenDisplay(const char* tool);

// The last X error noted since the display was opened ("" if none).
const char* LastXError();

} // namespace x_window_tool
