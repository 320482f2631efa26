// The DPI calls with and without Windows 10's: at the 96 DPI Wine runs at,
// the older calls Windows 7 and 8 use give the same DPI and the same outer
// size as the newer ones.
#include "platform/win32/dpi.h"

#include <gtest/gtest.h>

namespace {

using platform::DpiCalls;

TEST(Dpi, TheOlderCallsStandInForTheNewerOnes) {
    const DpiCalls& system = platform::SystemDpiCalls();
    ASSERT_NE(system.dpiForWindow, nullptr) << "Wine 8 has GetDpiForWindow";
    ASSERT_NE(system.adjustForDpi, nullptr) << "Wine 8 has AdjustWindowRectExForDpi";
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"dpi", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const DpiCalls none;
    const UINT dpi = platform::WindowDpi(window, system);
    EXPECT_EQ(dpi, 96u);
    EXPECT_EQ(platform::WindowDpi(window, none), dpi);
    const DWORD style = WS_OVERLAPPEDWINDOW, exStyle = WS_EX_APPWINDOW;
    RECT newer{0, 0, 640, 480}, older{0, 0, 640, 480};
    ASSERT_TRUE(platform::OuterForClient(newer, style, exStyle, dpi, system));
    ASSERT_TRUE(platform::OuterForClient(older, style, exStyle, dpi, none));
    EXPECT_GT(newer.right - newer.left, 640) << "no frame added";
    EXPECT_EQ(older.left, newer.left);
    EXPECT_EQ(older.top, newer.top);
    EXPECT_EQ(older.right, newer.right);
    EXPECT_EQ(older.bottom, newer.bottom);
    ::DestroyWindow(window);
}

} // namespace
