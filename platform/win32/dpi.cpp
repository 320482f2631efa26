#include "platform/win32/dpi.h"

namespace platform {

namespace {

// GetProcAddress's generic function pointer as the call's own type (through
// void*, which GCC takes without a cast-function-type warning).
template <typename Call> Call Look(HMODULE library, const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

} // namespace

const DpiCalls& SystemDpiCalls() {
    static const DpiCalls calls = [] {
        DpiCalls found;
        // user32 is loaded in every GUI program, and stays.
        if (const HMODULE user = ::GetModuleHandleW(L"user32.dll")) {
            found.dpiForWindow = Look<decltype(found.dpiForWindow)>(user, "GetDpiForWindow");
            found.adjustForDpi =
                Look<decltype(found.adjustForDpi)>(user, "AdjustWindowRectExForDpi");
        }
        return found;
    }();
    return calls;
}

UINT WindowDpi(HWND window, const DpiCalls& calls) {
    if (calls.dpiForWindow != nullptr) {
        return calls.dpiForWindow(window);
    }
    const HDC dc = ::GetDC(window);
    if (dc == nullptr) {
        return 0;
    }
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

bool OuterForClient(RECT& rect, DWORD style, DWORD exStyle, UINT dpi, const DpiCalls& calls) {
    if (calls.adjustForDpi != nullptr) {
        return calls.adjustForDpi(&rect, style, FALSE, exStyle, dpi) != 0;
    }
    return ::AdjustWindowRectEx(&rect, style, FALSE, exStyle) != 0;
}

} // namespace platform
