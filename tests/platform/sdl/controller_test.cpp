// Game controllers on the SDL window, under the dummy video driver with a
// virtual controller that SDL types as a game controller: plugged in, its
// d-pad, stick and bottom button reach the listeners as A, D and W through
// SDL's game-controller events; unplugged, it lets go.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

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
