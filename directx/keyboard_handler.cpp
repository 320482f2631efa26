#include "directx/keyboard_handler.h"

#include "directx/check.h"
#include "game/checked.h"
#include "platform/dinput8/dinput8_types.h"
#include "platform/window/message_box.h"

#include <exception>
#include <iostream>

namespace {

// Copies the keyboard state into KeyDown, or raises the error of the read.
void ReadKeys(DirectXObjects& dx, World& world) {
    if (!dx.DIDevice) {
        Check(platform::DIERR_NOTACQUIRED, "DirectInputDevice8.GetDeviceStateKeyboard",
              "no keyboard device");
    }
    uint8_t state[kKeyCodes] = {};
    Check(dx.DIDevice->GetDeviceStateKeyboard(state), "DirectInputDevice8.GetDeviceStateKeyboard");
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
                              platform::Window* window, const char* title) {
    if (eventid != dx.EventHandle) {
        return;
    }
    try {
        ReadKeys(dx, world);
    } catch (const std::exception&) {
        const std::string problem = platform::ShowMessageBox(window, title, kKeyboardFailure);
        if (!problem.empty()) {
            std::cerr << title << ": " << kKeyboardFailure << " (" << problem << ")\n";
        }
    }
}
