// The Win32 window sends only what changed: a frame whole at first, nothing
// for a frame in which nothing changed, one rectangle for one changed, and
// the whole frame again after the window was exposed (WM_PAINT).
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/null/fake_clock.h"
#include "platform/win32/win32_window.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

TEST(Win32Present, SendsOnlyWhatChangedAndEverythingAfterAnExpose) {
    FakeClock clock;
    std::string error;
    std::unique_ptr<Win32Window> window = Win32Window::Create(clock, error);
    ASSERT_NE(window, nullptr) << error;
    window->Show();
    window->PumpMessages(); // the first paint and size
    std::vector<uint32_t> pixels(640 * 480, 0x00102030u);
    const auto put = [&](bool whole, std::span<const FrameRect> changed) {
        clock.Advance(milliseconds(17));
        ASSERT_TRUE(window->WantsFrame());
        ASSERT_TRUE(window->ShowFrame(FrameView{pixels.data(), 640, 480, 640, whole, changed}))
            << window->LastError();
    };
    put(true, {});
    const int64_t first = window->RectsSent();
    EXPECT_GE(first, 1);
    EXPECT_EQ(window->SentPixel(100, 100), 0x00102030u);

    put(false, {});
    EXPECT_EQ(window->RectsSent(), first) << "sent a frame in which nothing changed";

    const FrameRect moved[] = {{8, 8, 12, 12}};
    pixels[10 * 640 + 10] = 0x00FFFFFFu;
    put(false, moved);
    EXPECT_EQ(window->RectsSent(), first + 1);
    EXPECT_EQ(window->SentPixel(10, 10), 0x00FFFFFFu);

    pixels[200 * 640 + 300] = 0x00FF0000u; // changed, but not said to be
    ASSERT_NE(::InvalidateRect(window->Handle(), nullptr, FALSE), 0);
    window->PumpMessages();
    put(false, {});
    EXPECT_EQ(window->RectsSent(), first + 2) << "nothing sent after the expose";
    EXPECT_EQ(window->SentPixel(300, 200), 0x00FF0000u) << "not the whole frame after the expose";
}

} // namespace
} // namespace platform
