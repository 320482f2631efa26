/*
 * Checks the DirectX8 root object against the null platform, which needs no real display or
 * keyboard. Each test builds a root on the fixture's system and window, then asks it for event
 * handles, a keyboard or a Direct3D object. Input goes from the null window's message pump through
 * the keyboard device to the root's event and so to the sink, while display facts come from the
 * desktop mode set on the null system.
 */
#include <gtest/gtest.h>

#include "platform/directx8/directx8.h"
#include "platform/null/null_system.h"
#include "platform/system/key_codes.h"

namespace platform {
namespace {

class CountingSink final : public DirectXEvent8 {
  public:
    void DXCallback(int32_t) override { ++calls; }
    int calls = 0;
};

class DirectX8Test : public ::testing::Test {
  protected:
    NullSystem system;
    // Declared after system because its initialiser uses it; the window is therefore also
    // destroyed first.
    std::unique_ptr<NullWindow> window = system.MakeWindow();
};

TEST_F(DirectX8Test, EventsHavePositiveHandles) {
    DirectX8 root(system, *window);
    CountingSink sink;
    const int32_t first = root.CreateEvent(&sink);
    // The same sink is registered twice, so a handle must belong to the registration and not to
    // the sink.
    const int32_t second = root.CreateEvent(&sink);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(root.CreateEvent(nullptr), 0);
}

// The keyboard made through the root signals the root's events from the
// window's pump.
TEST_F(DirectX8Test, KeyboardSignalsTheRootsEvent) {
    DirectX8 root(system, *window);
    std::unique_ptr<DirectInput8> input;
    ASSERT_EQ(root.DirectInputCreate(input), DI_OK);
    std::unique_ptr<DirectInputDevice8> keyboard;
    ASSERT_EQ(input->CreateDevice(GUID_SYSKEYBOARD, keyboard), DI_OK);
    CountingSink sink;
    ASSERT_EQ(keyboard->SetCommonDataFormat(DIFORMAT_KEYBOARD), DI_OK);
    // Format and event are both set before Acquire, the order DirectInput demands.
    ASSERT_EQ(keyboard->SetEventNotification(root.CreateEvent(&sink)), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    window->PressKey(DIK_SPACE, true);
    window->PumpMessages();
    EXPECT_EQ(sink.calls, 1);
}

TEST_F(DirectX8Test, Direct3DKnowsTheDesktopMode) {
    // The mode is set before the root is made, and its three numbers must come back through
    // GetAdapterDisplayMode.
    system.SetDesktopMode({1280, 1024, 75});
    DirectX8 root(system, *window, PlatformOptions{.pacePresent = false});
    EXPECT_FALSE(root.Options().pacePresent);
    std::unique_ptr<Direct3D8> d3d;
    ASSERT_EQ(root.Direct3DCreate(d3d), D3D_OK) << root.LastError();
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1280u);
    EXPECT_EQ(mode.Height, 1024u);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

TEST_F(DirectX8Test, AnUnknownDesktopModeIsNotAvailable) {
    system.SetDesktopMode({}, "no display here");
    DirectX8 root(system, *window);
    std::unique_ptr<Direct3D8> d3d;
    EXPECT_EQ(root.Direct3DCreate(d3d), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d, nullptr);
    EXPECT_EQ(root.LastError(), "no display here");
}

} // namespace
} // namespace platform
