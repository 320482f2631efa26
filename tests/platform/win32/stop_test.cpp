// Ctrl+C in the game's console is a stop request: the handler that
// StartSystem installs takes it on the system's thread, and the window's
// rest, which has no deadline, ends on it; the next pump closes the window
// as a close request does.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_stop.h"
#include "platform/win32/win32_window.h"

namespace platform {
namespace {

TEST(Win32Stop, CtrlCEndsARestAndClosesTheWindow) {
    // A console of its own, which the test's Ctrl+C goes to.
    ::FreeConsole(); // fails only when there was none
    ASSERT_NE(::AllocConsole(), 0) << ::GetLastError();
    ASSERT_EQ(CatchStopRequests(), "");
    QpcClock clock;
    std::string error;
    std::unique_ptr<Win32Window> window = Win32Window::Create(clock, error);
    ASSERT_NE(window, nullptr) << error;
    int closes = 0;
    window->SetCloseHandler([&closes] { ++closes; });
    window->SetGameTime(clock.Now());
    const std::vector<uint32_t> pixels(640 * 480, 0);
    ASSERT_TRUE(window->ShowFrame(FrameView{pixels.data(), 640, 480, 640, true, {}}));
    window->RestUntilInput();

    ASSERT_NE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0), 0) << ::GetLastError();
    // Should the request never come, the rest would last for ever: a close
    // message ends it after 10 s instead, and the test fails.
    std::atomic<bool> rescued{false};
    const HWND hwnd = window->Handle();
    const HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(done, nullptr) << ::GetLastError();
    std::thread watchdog([&rescued, hwnd, done] {
        if (::WaitForSingleObject(done, 10000) == WAIT_TIMEOUT) {
            rescued = true;
            ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        }
    });
    window->WaitUntil(clock.Now() + std::chrono::hours(1));
    EXPECT_FALSE(rescued) << "the rest did not end on Ctrl+C";
    EXPECT_EQ(window->Rests(), 1);
    window->PumpMessages();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window->IsOpen());
    ::SetEvent(done);
    watchdog.join();
    ::CloseHandle(done);
}

} // namespace
} // namespace platform
