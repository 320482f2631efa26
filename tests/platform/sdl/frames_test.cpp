// The SDL window's frame schedule on a fake clock, through the device that
// offers it frames: paced at 400 passes a second, a 60 Hz window has the
// device draw and show 60 frames a second, not 400, and the loop sleeps once
// per refresh.
#include "platform/d3d8/constants.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/direct3d8.h"
#include "tests/platform/sdl/sdl_test.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using SdlWindowFrames = testing::SdlTest;

TEST_F(SdlWindowFrames, ASixtyHertzWindowOfferedFourHundredFramesASecondTakesSixty) {
    Direct3D8 d3d({1920, 1080, 60, D3DFMT_X8R8G8B8}, clock, /*pacePresent=*/true);
    D3DPRESENT_PARAMETERS p;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.Windowed = 1;
    std::unique_ptr<Direct3DDevice8> device;
    ASSERT_EQ(d3d.CreateDevice(0, D3DDEVTYPE_HAL, window.get(), D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                               p, device),
              D3D_OK);
    const Clock::TimePoint start = clock.Now();
    for (int pass = 0; pass < kPresentRate; ++pass) {
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00102030u, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK)
            << window->LastError();
    }
    // The last pass's deadline is 997.5 ms on; the loop sleeps to refreshes.
    EXPECT_GE(clock.Now() - start, std::chrono::microseconds(997500));
    EXPECT_LE(clock.Now() - start, std::chrono::milliseconds(1000));
    EXPECT_LE(clock.Sleeps(), 61) << "one sleep per refresh";
    EXPECT_EQ(window->FramesOffered(), 60) << "frames drawn and offered";
    EXPECT_EQ(window->FramesShown(), 60);
}

} // namespace
} // namespace platform
