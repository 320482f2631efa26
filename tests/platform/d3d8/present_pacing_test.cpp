// Present's timing duties, on the null backend's fake clock: it holds the
// loop to 400 passes a second of game time on a 2.5 ms grid, sleeping once
// per display refresh and letting the passes due by then run back to back;
// it never starts a pass before its deadline; a stall restarts the grid
// instead of a burst; and it draws only the frames its window wants (a 60 Hz
// window, 60 a second).
#include "platform/d3d8/constants.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/direct3d8.h"
#include "platform/null/null_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace platform;

namespace {

constexpr std::chrono::nanoseconds kPass(2'500'000);
constexpr std::chrono::nanoseconds kRefresh(1'000'000'000 / 60);

// A paced device on a null window of its own system.
struct PacedDevice {
    NullSystem system;
    std::unique_ptr<NullWindow> window = system.MakeWindow();
    Direct3D8 d3d{D3DDISPLAYMODE{1920, 1080, 60, D3DFMT_X8R8G8B8}, system.Time(),
                  /*pacePresent=*/true};
    std::unique_ptr<Direct3DDevice8> device;

    PacedDevice() {
        D3DPRESENT_PARAMETERS p;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.SwapEffect = D3DSWAPEFFECT_FLIP;
        p.Windowed = 1;
        EXPECT_EQ(d3d.CreateDevice(0, D3DDEVTYPE_HAL, window.get(),
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, p, device),
                  D3D_OK);
    }

    // One pass's frame: a clear and a Present. The game time it reached.
    Clock::TimePoint Pass() {
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00203040u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        return window->GameTime();
    }

    Clock::TimePoint Now() { return system.TestClock().Now(); }
};

} // namespace

// A simulated second holds exactly 400 passes, each at its 2.5 ms step of
// game time and none before its deadline, with one sleep per refresh, not
// one per pass.
TEST(PresentPacing, FourHundredPassesASecondWithOneSleepPerRefresh) {
    PacedDevice paced;
    const Clock::TimePoint start = paced.Pass();
    EXPECT_EQ(start, paced.Now());
    for (int pass = 1; pass <= kPresentRate; ++pass) {
        ASSERT_EQ(paced.Pass(), start + kPass * pass) << "pass " << pass;
        ASSERT_GE(paced.Now(), start + kPass * pass) << "pass " << pass << " came early";
        ASSERT_LT(paced.Now(), start + kPass * pass + kRefresh) << "pass " << pass << " late";
    }
    EXPECT_LE(paced.system.TestClock().Sleeps(), 61);
    EXPECT_GE(paced.system.TestClock().Sleeps(), 59);
    EXPECT_EQ(paced.system.TestClock().PastDeadlineSleeps(), 0);
}

// A window that wants every frame has the loop sleep before every pass, as
// the grid alone would.
TEST(PresentPacing, AWindowWantingEveryFrameSleepsBeforeEachPass) {
    PacedDevice paced;
    paced.window->SetWantsFrames(NullWindow::WantsFrames::kEveryFrame);
    const Clock::TimePoint start = paced.Pass();
    for (int pass = 1; pass <= kPresentRate; ++pass) {
        ASSERT_EQ(paced.Pass(), start + kPass * pass);
        ASSERT_EQ(paced.Now(), start + kPass * pass);
    }
    EXPECT_EQ(paced.system.TestClock().Sleeps(), kPresentRate);
    EXPECT_EQ(paced.window->FramesShown(), kPresentRate + 1);
}

// After a 5 s stall the late pass runs at once and the grid restarts there:
// the game time stays within a refresh of the clock (no burst of the missed
// passes), and the second after it holds 400 passes again.
TEST(PresentPacing, AStallRestartsTheGridWithoutABurst) {
    PacedDevice paced;
    for (int pass = 0; pass < 10; ++pass) {
        paced.Pass();
    }
    paced.system.TestClock().Advance(std::chrono::seconds(5));
    const Clock::TimePoint resumed = paced.Pass();
    EXPECT_EQ(resumed, paced.Now()) << "the late pass restarted the grid at once";
    int passes = 0;
    while (paced.window->GameTime() < resumed + std::chrono::seconds(1)) {
        const Clock::TimePoint time = paced.Pass();
        ++passes;
        ASSERT_GE(time, paced.Now() - kRefresh - kPass) << "pass " << passes << " hurried";
    }
    EXPECT_EQ(passes, kPresentRate);
}

// Offered the passes of a simulated second, a 60 Hz window wants 60 frames:
// the device rasterizes and shows those, each the last pass due at its wake.
TEST(PresentPacing, ASixtyHertzWindowHasSixtyOfFourHundredFramesDrawn) {
    PacedDevice paced;
    for (int pass = 0; pass < kPresentRate; ++pass) {
        paced.Pass();
    }
    EXPECT_EQ(paced.window->FramesOffered(), 60);
    EXPECT_EQ(paced.window->FramesShown(), 60);
}
