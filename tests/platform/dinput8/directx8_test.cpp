/*
 * Checks that the DirectX8 root hands out event handles and makes working DirectInput and Direct3D
 * objects on a headless window. An event handle from the root goes to the keyboard, and a pushed
 * key then reaches the sink once the window pumps its messages.
 */
#include <gtest/gtest.h>

#include "platform/events/directx8.h"
#include "tests/platform/window/headless.h"

namespace platform {
namespace {

class CountingSink final : public DirectXEvent8 {
  public:
    void DXCallback(int32_t) override { ++calls; }
    int calls = 0;
};

using DirectX8Test = testing::HeadlessTest;

TEST_F(DirectX8Test, EventsHavePositiveHandles) {
    DirectX8 root(*window);
    CountingSink sink;
    const int32_t first = root.CreateEvent(&sink);
    const int32_t second = root.CreateEvent(&sink);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    // Handles belong to events, not sinks: registering one sink twice gives two.
    EXPECT_NE(first, second);
    // A null sink gets 0, which no real handle equals, as they are positive.
    EXPECT_EQ(root.CreateEvent(nullptr), 0);
}

// The keyboard made through the root signals the root's events from the
// window's pump.
TEST_F(DirectX8Test, KeyboardSignalsTheRootsEvent) {
    DirectX8 root(*window);
    std::unique_ptr<DirectInput8> input;
    ASSERT_EQ(root.DirectInputCreate(input), DI_OK);
    std::unique_ptr<DirectInputDevice8> keyboard;
    ASSERT_EQ(input->CreateDevice(GUID_SYSKEYBOARD, keyboard), DI_OK);
    CountingSink sink;
    ASSERT_EQ(keyboard->SetCommonDataFormat(DIFORMAT_KEYBOARD), DI_OK);
    ASSERT_EQ(keyboard->SetEventNotification(root.CreateEvent(&sink)), DI_OK);
    // Acquire comes after the data format, without which the keyboard refuses it.
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    PushKey(SDL_SCANCODE_SPACE, true);
    window->PumpMessages();
    EXPECT_EQ(sink.calls, 1);
}

TEST_F(DirectX8Test, Direct3DKnowsTheDesktopMode) {
    DirectX8 root(*window, PlatformOptions{.pacePresent = false});
    EXPECT_FALSE(root.Options().pacePresent);
    std::unique_ptr<Direct3D8> d3d;
    ASSERT_EQ(root.Direct3DCreate(d3d), D3D_OK) << root.LastError();
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, mode), D3D_OK);
    SDL_DisplayMode desktop;
    // The expected size is asked of SDL, where 0 means success, because it depends on the display
    // the test runs on.
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(mode.Width, static_cast<uint32_t>(desktop.w));
    EXPECT_EQ(mode.Height, static_cast<uint32_t>(desktop.h));
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

} // namespace
} // namespace platform
