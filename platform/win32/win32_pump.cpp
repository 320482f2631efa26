// The host's side of the window: its procedure, the message pump, the waits
// and the keyboard read again after an overflow.
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/win32/key_map.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_stop.h"
#include "platform/win32/win32_window.h"

namespace platform {

namespace {} // namespace

// Finds the window object from its handle (set at WM_NCCREATE) and lets it
// handle the message.
LRESULT CALLBACK Win32Driver::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32Driver*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr || window->hwnd_ != hwnd) {
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->Handle(message, wParam, lParam);
}

// What each message means to the core. Alt+F4 reaches DefWindowProcW, which
// turns it into WM_CLOSE; no other system key does, so that Alt alone never
// enters the menu loop, which would swallow the keys after it.
LRESULT Win32Driver::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto bits = static_cast<uint32_t>(lParam);
    switch (message) {
    case WM_KEYDOWN:
        TakeKey(bits, true);
        return 0;
    case WM_KEYUP:
        TakeKey(bits, false);
        return 0;
    case WM_SYSKEYDOWN:
        TakeKey(bits, true);
        return wParam == VK_F4 ? ::DefWindowProcW(hwnd_, message, wParam, lParam) : 0;
    case WM_SYSKEYUP:
        TakeKey(bits, false);
        return 0;
    case WM_KILLFOCUS:
        sink_.HoldFocusLoss(clock_.Now());
        return 0;
    case WM_SETFOCUS:
        sink_.HostFocusGained();
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == FALSE) {
            sink_.HoldFocusLoss(clock_.Now());
        }
        return 0;
    case WM_CLOSE:
        sink_.HostCloseRequest();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the frame covers the whole client area
    case WM_PAINT:
        ::ValidateRect(hwnd_, nullptr);
        sink_.HostExposed();
        return 0;
    case WM_SIZE:
        sink_.HostExposed();
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DISPLAYCHANGE:
        ReadRefreshRate();
        return 0;
    case WM_DEVICECHANGE: {
        PadChanges changes;
        pads_.Probe(changes);
        FeedPads(changes);
        return TRUE;
    }
    default:
        return ::DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

// A key change with its set-1 code; an auto-repeat is no change.
void Win32Driver::TakeKey(uint32_t lParam, bool down) {
    if (down && IsRepeat(lParam)) {
        return;
    }
    sink_.HoldKey(KeyCodeOf(lParam), down, MessageStamp());
}

// When the message being handled was queued, on the window's clock: its
// age by the system's millisecond tick, taken from now.
Clock::TimePoint Win32Driver::MessageStamp() {
    return sink_.TimeOf(HostStamp{static_cast<uint32_t>(::GetMessageTime()), ::GetTickCount()});
}

// Every message queued for the thread, handled in order.
void Win32Driver::TakeHostEvents() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        ::DispatchMessageW(&message);
    }
}

// Sleeps as the core says or until a message or a stop request (a rest:
// until one of the last two), then takes what came; a connected pad is read
// on each wake.
WaitEnd Win32Driver::WaitForHost(const HostWait& wait) {
    std::array<HANDLE, 2> handles{StopEvent(), timer_};
    DWORD count = 1;
    if (wait.until.has_value()) {
        if (!ArmTimer(timer_, wait.left)) {
            sink_.HostFailed("the window's wait failed: " + CallFailed("SetWaitableTimer"));
            return WaitEnd::kWoken;
        }
        count = 2;
    }
    const DWORD woke = ::MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE, QS_ALLINPUT,
                                                     MWMO_INPUTAVAILABLE);
    if (woke == WAIT_FAILED) {
        sink_.HostFailed("the window's wait failed: " + CallFailed("MsgWaitForMultipleObjectsEx"));
        return WaitEnd::kWoken;
    }
    TakeHostEvents();
    if (wait.lookAtControllers) {
        PadChanges changes;
        pads_.Read(changes);
        FeedPads(changes);
    }
    return woke == WAIT_OBJECT_0 + 1 ? WaitEnd::kTimedOut : WaitEnd::kWoken;
}

// XInput's pads: loaded and looked at once; without XInput the keyboard plays.
void Win32Driver::StartPads() {
    std::string why;
    if (!pads_.Load(why)) {
        std::fprintf(stderr, "game controllers cannot be used: %s\n", why.c_str());
        return;
    }
    PadChanges changes;
    pads_.Probe(changes);
    FeedPads(changes);
}

// What the pads did, to the core, stamped now (XInput keeps no times).
void Win32Driver::FeedPads(const PadChanges& changes) {
    const Clock::TimePoint now = clock_.Now();
    for (size_t i = 0; i < changes.count; ++i) {
        const PadChange& change = changes.items[i];
        switch (change.kind) {
        case PadChange::Kind::kButton:
            sink_.HostControllerButton(change.slot, change.button, change.down, now);
            break;
        case PadChange::Kind::kStick:
            sink_.HostControllerStick(change.slot, change.x, now);
            break;
        case PadChange::Kind::kGone:
            sink_.HostControllerGone(change.slot, now);
            break;
        }
    }
}

// Each set-1 code's key as the thread's keyboard state has it now.
void Win32Driver::ReadHostKeys(HostKeys& down) {
    down.reset();
    for (size_t code = 1; code < down.size(); ++code) {
        const UINT key =
            ::MapVirtualKeyW(ScanCodeOf(static_cast<uint8_t>(code)), MAPVK_VSC_TO_VK_EX);
        down[code] = key != 0 && (::GetKeyState(static_cast<int>(key)) & 0x8000) != 0;
    }
}

} // namespace platform
