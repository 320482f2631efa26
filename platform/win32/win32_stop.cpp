#include "platform/win32/win32_stop.h"

#include <atomic>

#include "platform/win32/wide.h"

namespace platform {

namespace {

std::atomic<bool> requested{false};
HANDLE event = nullptr;

// The console's handler: a request to stop, handled by the next pump.
BOOL WINAPI OnConsoleControl(DWORD kind) {
    switch (kind) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        requested.store(true);
        ::SetEvent(event);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// Makes the event and installs the console's handler.
std::string CatchStopRequests() {
    if (event == nullptr) {
        event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr) {
            return CallFailed("CreateEventW");
        }
    }
    if (::SetConsoleCtrlHandler(OnConsoleControl, TRUE) == 0) {
        return CallFailed("SetConsoleCtrlHandler");
    }
    return "";
}

// Removing the handler leaves the system's, which ends the process.
void ReleaseStopRequests() {
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE); // fails only if it was never added
}

// The event the handler signals.
HANDLE StopEvent() {
    return event;
}

// Whether the handler has run since the last request was taken.
bool StopRequested() {
    return requested.load();
}

// Takes a pending request and clears the event.
bool TakeStopRequest() {
    if (!requested.exchange(false)) {
        return false;
    }
    ::ResetEvent(event);
    return true;
}

} // namespace platform
