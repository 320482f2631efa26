#include "platform/win32/win32_window.h"

#include <cstring>

#include "platform/win32/dpi.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_stop.h"

namespace platform {

namespace {

constexpr const wchar_t* kClassName = L"stickgame.Form1";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = WS_EX_APPWINDOW;
constexpr UINT kDefaultDpi = 96;
// The game's icon in the program's resources (stickgame.rc).
constexpr int kIconResource = 1;

// Registers the window class once for the process; "" or the reason.
std::string RegisterClassOnce(HINSTANCE instance, WNDPROC procedure) {
    static std::string failure = [&] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.style = CS_OWNDC;
        type.lpfnWndProc = procedure;
        type.hInstance = instance;
        type.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        type.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
        type.hIconSm = type.hIcon;
        type.lpszClassName = kClassName;
        return ::RegisterClassExW(&type) == 0 ? CallFailed("RegisterClassExW") : std::string();
    }();
    return failure;
}

} // namespace

// Makes the window object and its host window; null with the reason on failure.
std::unique_ptr<Win32Window> Win32Window::Create(Clock& clock, std::string& error) {
    std::unique_ptr<Win32Window> window(new Win32Window(clock));
    if (!window->driver_.Open(error)) {
        return nullptr;
    }
    return window;
}

// The DIB's header, all but its size, which comes with the first frame.
Win32Driver::Win32Driver(HostSink& sink, Clock& clock) : sink_(sink), clock_(clock) {
    bitmap_.bmiHeader.biSize = sizeof bitmap_.bmiHeader;
    bitmap_.bmiHeader.biPlanes = 1;
    bitmap_.bmiHeader.biBitCount = 32;
    bitmap_.bmiHeader.biCompression = BI_RGB;
}

// The class, the hidden window sized for its DPI, its DC and its timer.
bool Win32Driver::Open(std::string& error) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    error = RegisterClassOnce(instance, &Win32Driver::Procedure);
    if (!error.empty()) {
        return false;
    }
    const std::wstring caption = Wide(Window::kCaption);
    hwnd_ = ::CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, Window::kClientWidth, Window::kClientHeight, nullptr,
                              nullptr, instance, this);
    if (hwnd_ == nullptr) {
        error = CallFailed("CreateWindowExW");
        return false;
    }
    const UINT dpi = WindowDpi(hwnd_);
    if (dpi == 0) {
        error = CallFailed(SystemDpiCalls().dpiForWindow ? "GetDpiForWindow" : "GetDeviceCaps");
        return false;
    }
    RECT outer{0, 0, ::MulDiv(Window::kClientWidth, static_cast<int>(dpi), kDefaultDpi),
               ::MulDiv(Window::kClientHeight, static_cast<int>(dpi), kDefaultDpi)};
    if (!OuterForClient(outer, kStyle, kExStyle, dpi)) {
        error = CallFailed(SystemDpiCalls().adjustForDpi ? "AdjustWindowRectExForDpi"
                                                         : "AdjustWindowRectEx");
        return false;
    }
    if (::SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) == 0) {
        error = CallFailed("SetWindowPos");
        return false;
    }
    dc_ = ::GetDC(hwnd_);
    if (dc_ == nullptr) {
        error = CallFailed("GetDC");
        return false;
    }
    timer_ = ::CreateWaitableTimerW(nullptr, TRUE, nullptr);
    if (timer_ == nullptr) {
        error = CallFailed("CreateWaitableTimerW");
        return false;
    }
    ReadRefreshRate();
    StartPads();
    return true;
}

// Destroys the host window and the timer.
Win32Driver::~Win32Driver() {
    CloseHost();
    if (timer_ != nullptr) {
        ::CloseHandle(timer_);
    }
}

// Destroys the window (its class DC goes with it) and the icon it was given.
void Win32Driver::CloseHost() {
    if (hwnd_ != nullptr) {
        ::DestroyWindow(hwnd_); // fails only for a window already gone
        hwnd_ = nullptr;
        dc_ = nullptr;
    }
    if (icon_ != nullptr) {
        ::DestroyIcon(icon_);
        icon_ = nullptr;
    }
}

// The refresh rate of the window's display; 0 and 1 mean "the hardware's
// default", which the core takes as 60 Hz.
void Win32Driver::ReadRefreshRate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR on = ::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY);
    const wchar_t* device = ::GetMonitorInfoW(on, &monitor) != 0 ? monitor.szDevice : nullptr;
    if (::EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode) != 0 &&
        mode.dmDisplayFrequency > 1) {
        sink_.HostRefreshRate(static_cast<int32_t>(mode.dmDisplayFrequency));
    } else {
        sink_.HostRefreshRate(0);
    }
}

// Shows the window and brings it to the front.
void Win32Driver::Show() {
    if (hwnd_ != nullptr) {
        ::ShowWindow(hwnd_, SW_SHOWNORMAL);
        ::SetForegroundWindow(hwnd_);
    }
}

// The icon as a 32-bit DIB with its alpha, and an empty mask.
HostPut Win32Driver::PutIcon(const uint32_t* argb, int32_t width, int32_t height) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000u;
    header.bV5GreenMask = 0x0000FF00u;
    header.bV5BlueMask = 0x000000FFu;
    header.bV5AlphaMask = 0xFF000000u;
    void* bits = nullptr;
    HBITMAP color = ::CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                       &bits, nullptr, 0);
    if (color == nullptr) {
        return HostRefusal{WindowProblem::kHostRefused, CallFailed("CreateDIBSection")};
    }
    std::memcpy(bits, argb, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    HBITMAP mask = ::CreateBitmap(width, height, 1, 1, nullptr);
    if (mask == nullptr) {
        ::DeleteObject(color);
        return HostRefusal{WindowProblem::kHostRefused, CallFailed("CreateBitmap")};
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = mask;
    HICON icon = ::CreateIconIndirect(&info);
    const std::string failure = icon == nullptr ? CallFailed("CreateIconIndirect") : "";
    ::DeleteObject(mask);
    ::DeleteObject(color);
    if (icon == nullptr) {
        return HostRefusal{WindowProblem::kHostRefused, failure};
    }
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (icon_ != nullptr) {
        ::DestroyIcon(icon_);
    }
    icon_ = icon;
    return std::nullopt;
}

// A console's Ctrl+C or Ctrl+Break not yet taken.
bool Win32Driver::StopPending() const {
    return StopRequested();
}

// Takes that request.
bool Win32Driver::TakeStop() {
    return TakeStopRequest();
}

} // namespace platform
