#include "directx/keyboard_handler.h"

#include "directx/check.h"
#include "game/checked.h"
#include "platform/dinput8/dinput8_types.h"
#include "platform/system/key_codes.h"

#include <exception>
#include <iostream>

using namespace game;

// The game reads KeyDown at the keyboard's own codes.
static_assert(game::DIK_W == platform::DIK_W && game::DIK_A == platform::DIK_A &&
              game::DIK_D == platform::DIK_D);
static_assert(kKeyCodes == 256, "one KeyDown entry per byte of the keyboard state");

namespace {

// Copies the keyboard state into KeyDown, or raises the error of the read.
void ReadKeys(DirectXObjects& dx, World& world) {
    if (!dx.DIDevice) {
        Check(platform::DIERR_NOTACQUIRED, Task::kReadingKeyboard, "GetDeviceStateKeyboard",
              "no keyboard device");
    }
    uint8_t state[kKeyCodes] = {};
    Check(dx.DIDevice->GetDeviceStateKeyboard(state), Task::kReadingKeyboard,
          "GetDeviceStateKeyboard");
    CopyKeyState(world, state);
}

} // namespace

void CopyKeyState(World& world, const uint8_t (&state)[kKeyCodes]) {
    for (int32_t k = 0; k <= kKeyCodes - 1; Increment(k)) {
        world.KeyDown[k] = false;
        if (state[k] == platform::kKeyHeld) { // exactly 0x80: not a bit test
            world.KeyDown[k] = true;
        }
    }
}

void DirectXEvent8_DXCallback(DirectXObjects& dx, World& world, int32_t eventid,
                              platform::System& system, platform::Window* window,
                              const char* title) {
    if (eventid != dx.EventHandle) {
        return;
    }
    try {
        ReadKeys(dx, world);
    } catch (const std::exception&) {
        const platform::MessageBoxProblem problem =
            system.ShowMessageBox(window, title, kKeyboardFailure);
        if (!problem.Shown()) {
            std::cerr << title << ": " << kKeyboardFailure << " (" << problem.detail << ")\n";
        }
    }
}
