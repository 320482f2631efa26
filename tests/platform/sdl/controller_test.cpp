// Game controllers on the SDL window, under the dummy video driver with a
// virtual controller that SDL types as a game controller: plugged in, its
// d-pad, stick and bottom button reach the listeners as A, D and W through
// SDL's game-controller events; unplugged, it lets go.
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/controllers/sdl_pads.h"
#include "platform/system/key_codes.h"
#include "tests/platform/sdl/sdl_test.h"

namespace platform {
namespace {

class Heard final : public KeyListener {
  public:
    void KeyChanged(const KeyEvent& event) override {
        changes.push_back(event.down ? event.code : -event.code);
    }
    void FocusLost(Clock::TimePoint) override { changes.push_back(0); }
    std::vector<int32_t> changes;
};

class VirtualController : public testing::SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        // The dummy driver's window never has the focus, without which SDL
        // holds controller events back, as a desktop's does for a window behind.
        ASSERT_EQ(SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"), SDL_TRUE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "stickgame test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_EQ(SDL_IsGameController(index), SDL_TRUE) << "no controller mapping for it";
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        ASSERT_TRUE(window->AddKeyListener(&heard));
        Pump();
        heard.changes.clear();
    }
    void TearDown() override {
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
        }
        SdlTest::TearDown();
    }

    // One pass's pump, its game time a little after now.
    void Pump() {
        clock.Advance(std::chrono::milliseconds(3));
        window->SetGameTime(clock.Now() + std::chrono::milliseconds(50));
        window->PumpMessages();
    }
    void Button(SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0), 0);
        Pump();
    }
    void Stick(int16_t x) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x), 0);
        Pump();
    }

    int index = -1;
    SDL_Joystick* joystick = nullptr;
    Heard heard;
};

TEST_F(VirtualController, WalksJumpsAndLetsGoWhenUnplugged) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Stick(16000); // past a third
    Stick(9000);  // back inside, above a quarter: still walking
    Stick(0);
    Stick(-32768);
    EXPECT_EQ(heard.changes,
              (std::vector<int32_t>{DIK_A, -DIK_A, DIK_W, -DIK_W, DIK_D, -DIK_D, DIK_A}));
    heard.changes.clear();
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Pump();
    EXPECT_EQ(heard.changes, (std::vector<int32_t>{-DIK_A})) << "unplugging left A held";
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// What a window hears of its pads.
class PadRecord final : public ControllerSink {
  public:
    void HostControllerButton(int32_t slot, ControllerKeys::Button button, bool down,
                              Clock::TimePoint /*stamp*/) override {
        heard.push_back("button " + std::to_string(slot) + " " +
                        std::to_string(static_cast<int>(button)) + (down ? " down" : " up"));
    }
    void HostControllerStick(int32_t slot, float x, Clock::TimePoint /*stamp*/) override {
        heard.push_back("stick " + std::to_string(slot) + " " + std::to_string(x > 0.5f));
    }
    void HostControllerGone(int32_t slot, Clock::TimePoint /*stamp*/) override {
        heard.push_back("gone " + std::to_string(slot));
    }
    std::vector<std::string> heard;
};

// The pads of a window that is not SDL's (the Wayland window's): SDL's
// controller subsystem alone, no video; every change is handed on (the
// window core decides what the focus lets through).
TEST(SdlPads, ReadAVirtualControllerWithoutSdlVideo) {
    ASSERT_EQ(SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"), SDL_TRUE);
    FakeClock clock;
    PadRecord record;
    {
        SdlPads pads;
        std::string error;
        ASSERT_TRUE(pads.Start(error)) << error;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        pads.Take(clock, record);
        EXPECT_TRUE(pads.NeedsLooks()) << "a virtual controller has no device to wait on";
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        pads.Take(clock, record);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
        pads.Take(clock, record);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        pads.Take(clock, record);
        SDL_JoystickClose(joystick);
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        pads.Take(clock, record);
        EXPECT_FALSE(pads.NeedsLooks());
    }
    EXPECT_EQ(record.heard, (std::vector<std::string>{"button 0 2 down", "button 0 2 up",
                                                      "stick 0 1", "stick 0 0", "gone 0"}))
        << "a change was lost";
    SDL_Quit();
}

} // namespace
} // namespace platform
