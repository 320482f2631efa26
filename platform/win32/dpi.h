// The window's DPI and the outer size of a window for a client size at that
// DPI, on every Windows from 7 on. Windows 10 (1607) has a call for each,
// per monitor (GetDpiForWindow, AdjustWindowRectExForDpi); they are looked up
// at run time, so that the program's import table names nothing newer than
// Windows 7, and where they are missing the older calls stand in: the
// display's DPI from the window's device context, and AdjustWindowRectEx,
// which measures the frame at that same DPI (Windows 7 and 8 have one DPI
// for every monitor).
#pragma once

#include "platform/win32/windows_api.h"

namespace platform {

// The two newer calls, or null where the system lacks them.
struct DpiCalls {
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
};

// The calls as this system has them, looked up in user32 once.
const DpiCalls& SystemDpiCalls();

// The DPI `window` is shown at (96 is 100 %); 0 when it cannot be read.
UINT WindowDpi(HWND window, const DpiCalls& calls = SystemDpiCalls());

// Grows the client rectangle `rect` to the window's outer rectangle for a
// window of `style` and `exStyle` at `dpi`; false when the system refused.
bool OuterForClient(RECT& rect, DWORD style, DWORD exStyle, UINT dpi,
                    const DpiCalls& calls = SystemDpiCalls());

} // namespace platform
