// The Wayland window at a fractional scale, against a compositor that offers
// one (a KWin on its virtual backend, started around this program by
// tests/wayland/with_kwin.py SCALE, which says SCALE in
// STICKGAME_KWIN_SCALE): the window draws its buffers at its size at that
// exact scale, shown at its size through a viewport, each pixel the
// frame's texel under its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/steady_clock.h"
#include "platform/system/system.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_window.h"

namespace platform {
namespace {

constexpr int32_t kWidth = 640, kHeight = 480;

// A texel's own colour: its column and row, so that a pixel showing the
// wrong one is seen.
uint32_t Texel(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 12;
}

// At each scale, the buffer's size and the texels a run of pixels shows
// along either axis: `pixels` pixels show `texels` texels, the pixels of a
// run showing the run's first texel plus these steps.
struct ScaleCase {
    int32_t scale120;
    int32_t width, height;
    int32_t pixels, texels;
    std::vector<int32_t> steps;
};

const ScaleCase kScales[] = {
    {150, 800, 600, 5, 4, {0, 1, 2, 2, 3}},
    {180, 960, 720, 3, 2, {0, 1, 1}},
    {240, 1280, 960, 2, 1, {0, 0}},
};

int32_t TexelOf(const ScaleCase& c, int32_t pixel) {
    return pixel / c.pixels * c.texels + c.steps[static_cast<size_t>(pixel % c.pixels)];
}

// The compositor's scale as with_kwin.py says it, in 120ths (0: not said).
int32_t ExpectedScale120() {
    const char* scale = std::getenv("STICKGAME_KWIN_SCALE");
    return scale != nullptr ? static_cast<int32_t>(std::lround(std::atof(scale) * 120)) : 0;
}

TEST(WaylandFractionalScale, DrawsItsBuffersAtTheCompositorsExactScale) {
    const int32_t scale120 = ExpectedScale120();
    const ScaleCase* expected = nullptr;
    for (const ScaleCase& c : kScales) {
        expected = c.scale120 == scale120 ? &c : expected;
    }
    ASSERT_NE(expected, nullptr) << "no case for STICKGAME_KWIN_SCALE (run by with_kwin.py)";

    StartProblem problem;
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::Connect(nullptr, problem);
    ASSERT_NE(connection, nullptr) << problem.detail;
    ASSERT_NE(connection->FractionalScales(), nullptr)
        << "the compositor offers no fractional scale";
    ASSERT_NE(connection->Viewporter(), nullptr) << "the compositor offers no viewporter";
    SteadyClock clock;
    std::string error;
    std::unique_ptr<WaylandWindow> window = WaylandWindow::Create(clock, *connection, error);
    ASSERT_NE(window, nullptr) << error;
    window->Show();

    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            frame[static_cast<size_t>(y * kWidth + x)] = Texel(x, y);
        }
    }
    const FrameView view{frame.data(), kWidth, kHeight, kWidth, true, {}};
    // As the game runs it: each refresh a whole frame, until the compositor
    // said its scale and the frame went at it (within 5 s).
    const Clock::TimePoint end = clock.Now() + std::chrono::seconds(5);
    while (clock.Now() < end &&
           !(window->Scale120() == scale120 && window->Buffers().Width() == expected->width &&
             window->Commits() > 0 && window->Buffers().LastSent() != nullptr)) {
        window->WaitUntil(std::min(window->NextFrameTime(), end));
        window->PumpMessages();
        if (window->WantsFrame()) {
            ASSERT_TRUE(window->ShowFrame(view)) << window->LastError();
        }
    }
    ASSERT_EQ(window->Scale120(), scale120);
    const ShmBuffers& buffers = window->Buffers();
    ASSERT_EQ(buffers.Width(), expected->width);
    ASSERT_EQ(buffers.Height(), expected->height);
    const uint32_t* sent = buffers.LastSent();
    ASSERT_NE(sent, nullptr);
    int32_t wrong = 0;
    for (int32_t y = 0; y < expected->height; ++y) {
        for (int32_t x = 0; x < expected->width; ++x) {
            const uint32_t pixel = sent[static_cast<size_t>(y * expected->width + x)] & 0xFFFFFFu;
            wrong += pixel != Texel(TexelOf(*expected, x), TexelOf(*expected, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that show another texel than the one under their centre";
}

} // namespace
} // namespace platform
