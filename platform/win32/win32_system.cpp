#include "platform/win32/win32_system.h"

#include <stdexcept>

#include "platform/win32/wide.h"
#include "platform/win32/win32_stop.h"
#include "platform/win32/win32_window.h"

namespace platform {

namespace {

// The handle of one of this backend's windows (null once closed).
HWND HandleOf(const Window* window) {
    return window != nullptr ? static_cast<const Win32Window*>(window)->Handle() : nullptr;
}

// A modal box with one OK button; "" or why it could not be shown.
MessageBoxProblem Box(HWND owner, const std::string& title, const std::string& text, UINT icon) {
    const std::wstring wideTitle = Wide(title), wideText = Wide(text);
    if (::MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(),
                      MB_OK | icon | MB_SETFOREGROUND) == 0) {
        return {MessageBoxProblem::Kind::kOther, CallFailed("MessageBoxW"), ""};
    }
    return {};
}

} // namespace

// The clock and the stop requests, or why the system refused them.
std::unique_ptr<System> StartSystem(DisplayLostHandler /*onDisplayLost*/, StartProblem& problem) {
    auto system = std::make_unique<Win32System>();
    if (!system->ClockProblem().empty()) {
        problem.detail = "the system's clock cannot be used: " + system->ClockProblem();
        return nullptr;
    }
    problem.detail = CatchStopRequests();
    if (!problem.detail.empty()) {
        return nullptr;
    }
    return system;
}

// The hidden window, waiting in the host on the system's clock.
std::unique_ptr<Window> Win32System::CreateMainWindow(std::string& error) {
    return Win32Window::Create(clock_, error);
}

// The executable's path from GetModuleFileNameW, grown until it fits, up to
// its last separator.
std::string Win32System::ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw std::runtime_error(CallFailed("GetModuleFileNameW"));
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) {
            throw std::runtime_error("GetModuleFileNameW: the program's path is too long");
        }
        path.resize(path.size() * 2);
    }
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        throw std::runtime_error("GetModuleFileNameW gave a path without a folder: " +
                                 Narrow(path));
    }
    path.resize(separator);
    return Narrow(path);
}

// The current mode of the display the window is on (the primary one once it
// is closed).
bool Win32System::DesktopMode(const Window& window, DisplayMode& mode, std::string& error) {
    const HWND handle = HandleOf(&window);
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR on = handle != nullptr
                            ? ::MonitorFromWindow(handle, MONITOR_DEFAULTTOPRIMARY)
                            : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (::GetMonitorInfoW(on, &monitor) == 0) {
        error = CallFailed("GetMonitorInfoW");
        return false;
    }
    DEVMODEW settings{};
    settings.dmSize = sizeof settings;
    if (::EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &settings) == 0) {
        error = CallFailed("EnumDisplaySettingsW");
        return false;
    }
    const DWORD hertz = settings.dmDisplayFrequency;
    mode = DisplayMode{static_cast<int32_t>(settings.dmPelsWidth),
                       static_cast<int32_t>(settings.dmPelsHeight),
                       hertz > 1 ? static_cast<int32_t>(hertz) : 0};
    return true;
}

// An information box owned by the window.
MessageBoxProblem Win32System::ShowMessageBox(Window* owner, const std::string& title,
                                              const std::string& text) {
    return Box(HandleOf(owner), title, text, MB_ICONINFORMATION);
}

// An error box of its own: the window may be gone.
MessageBoxProblem Win32System::ShowErrorReport(const std::string& title, const std::string& text) {
    return Box(nullptr, title, text, MB_ICONERROR);
}

// Leaves Ctrl+C to the system, which ends the program.
void Win32System::ReleaseStopRequests() {
    platform::ReleaseStopRequests();
}

} // namespace platform
