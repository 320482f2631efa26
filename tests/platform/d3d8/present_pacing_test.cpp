// Present's two timing duties, on the null backend's fake clock: it holds the
// loop to 400 passes a second on a 2.5 ms grid that restarts after a stall,
// and it draws only the frames its window wants (a 60 Hz window, 60 a second).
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

    // One pass's frame: a clear and a Present. The time Present returned at.
    Clock::TimePoint Pass() {
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00203040u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        return system.TestClock().Now();
    }
};

} // namespace

TEST(PresentPacing, FourHundredPresentsFillOneSecondOnTheGrid) {
    PacedDevice paced;
    const Clock::TimePoint start = paced.Pass();
    for (int pass = 1; pass <= kPresentRate; ++pass) {
        ASSERT_EQ(paced.Pass() - start, kPass * pass) << "pass " << pass;
    }
    EXPECT_EQ(paced.system.TestClock().Sleeps(), kPresentRate);
}

// A stall lets the late pass run at once; the grid restarts there, so the
// passes after it come 2.5 ms apart again and none hurries to catch up.
TEST(PresentPacing, AStallRestartsTheGridWithoutABurst) {
    PacedDevice paced;
    for (int pass = 0; pass < 10; ++pass) {
        paced.Pass();
    }
    paced.system.TestClock().Advance(std::chrono::seconds(5));
    const int64_t sleepsBefore = paced.system.TestClock().Sleeps();
    const Clock::TimePoint resumed = paced.Pass();
    EXPECT_EQ(paced.system.TestClock().Sleeps(), sleepsBefore) << "the late pass did not wait";
    for (int pass = 1; pass <= 20; ++pass) {
        ASSERT_EQ(paced.Pass() - resumed, kPass * pass) << "pass " << pass << " after the stall";
    }
}

// Offered 400 frames in a simulated second, a 60 Hz window wants 60: the
// device rasterizes and shows those and only records the rest.
TEST(PresentPacing, ASixtyHertzWindowHasSixtyOfFourHundredFramesDrawn) {
    PacedDevice paced;
    for (int pass = 0; pass < kPresentRate; ++pass) {
        paced.Pass();
    }
    EXPECT_EQ(paced.window->FramesOffered(), 60);
    EXPECT_EQ(paced.window->FramesShown(), 60);
}
