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

// Reads the keyboard state, or raises the error of the read.
void ReadKeys(DirectXObjects& dx, uint8_t (&state)[kKeyCodes]) {
    if (!dx.DIDevice) {
        Check(platform::DIERR_NOTACQUIRED, Task::kReadingKeyboard, "GetDeviceStateKeyboard",
              "no keyboard device");
    }
    Check(dx.DIDevice->GetDeviceStateKeyboard(state), Task::kReadingKeyboard,
          "GetDeviceStateKeyboard");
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
    uint8_t state[kKeyCodes] = {};
    try {
        ReadKeys(dx, state);
    } catch (const std::exception&) {
        const platform::MessageBoxProblem problem =
            system.ShowMessageBox(window, title, kKeyboardFailure);
        if (!problem.Shown()) {
            std::cerr << title << ": " << kKeyboardFailure << " (" << problem.detail << ")\n";
        }
        return;
    }
    // The copy cannot fail (every code is a slot of KeyDown), so it is made
    // outside the try: in the browser each of its checked steps made inside
    // one goes out to the page and back, 512 of them a key change.
    CopyKeyState(world, state);
}
