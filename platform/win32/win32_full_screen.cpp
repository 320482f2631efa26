// Full screen: the window as a borderless popup over its monitor, and back
// to its frame and the placement it had (win32_window.h).
#include <cstdio>

#include "platform/win32/wide.h"
#include "platform/win32/win32_window.h"

namespace platform {

namespace {

constexpr LONG_PTR kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr LONG_PTR kFullScreenStyle = WS_POPUP | WS_VISIBLE;

// Sets the window's style; "" or the reason (0 is also a style it may have
// had, so the last error tells a failure apart).
std::string SetStyle(HWND hwnd, LONG_PTR style) {
    ::SetLastError(0);
    if (::SetWindowLongPtrW(hwnd, GWL_STYLE, style) == 0 && ::GetLastError() != 0) {
        return CallFailed("SetWindowLongPtrW");
    }
    return "";
}

} // namespace

// Covers the monitor or goes back; a refusal leaves the window as it was as
// far as the system allows, and says so.
bool Win32Driver::PutFullScreen(bool on) {
    if (hwnd_ == nullptr) {
        return false;
    }
    std::string error;
    if (on ? CoverMonitor(error) : RestorePlacement(error)) {
        return true;
    }
    std::fprintf(stderr, "stickgame: the window cannot %s: %s\n",
                 on ? "go to full screen" : "leave full screen", error.c_str());
    return false;
}

// Keeps the placement, then makes the window a popup the size of its monitor.
bool Win32Driver::CoverMonitor(std::string& error) {
    windowed_ = WINDOWPLACEMENT{};
    windowed_.length = sizeof windowed_;
    if (::GetWindowPlacement(hwnd_, &windowed_) == 0) {
        error = CallFailed("GetWindowPlacement");
        return false;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor) == 0) {
        error = CallFailed("GetMonitorInfoW");
        return false;
    }
    error = SetStyle(hwnd_, kFullScreenStyle);
    if (!error.empty()) {
        return false;
    }
    const RECT& area = monitor.rcMonitor;
    if (::SetWindowPos(hwnd_, HWND_TOP, area.left, area.top, area.right - area.left,
                       area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER) == 0) {
        error = CallFailed("SetWindowPos");
        return false;
    }
    return true;
}

// Gives the window its frame back, then the placement it had.
bool Win32Driver::RestorePlacement(std::string& error) {
    error = SetStyle(hwnd_, kWindowedStyle);
    if (!error.empty()) {
        return false;
    }
    if (::SetWindowPlacement(hwnd_, &windowed_) == 0) {
        error = CallFailed("SetWindowPlacement");
        return false;
    }
    if (::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                           SWP_FRAMECHANGED) == 0) {
        error = CallFailed("SetWindowPos");
        return false;
    }
    return true;
}

} // namespace platform
