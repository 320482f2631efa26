#include "platform/system/controller_keys.h"

namespace platform {

void ControllerKeys::SetButton(Button button, bool down) {
    switch (button) {
    case Button::kDpadLeft:
        dpadLeft_ = down;
        break;
    case Button::kDpadRight:
        dpadRight_ = down;
        break;
    case Button::kSouth:
        south_ = down;
        break;
    }
}

// Past a third of the travel a direction is pressed; below a quarter, let go;
// in between it stays as it was.
void ControllerKeys::SetStickX(float x) {
    if (x <= -kPressAt) {
        stickLeft_ = true;
    } else if (x > -kReleaseAt) {
        stickLeft_ = false;
    }
    if (x >= kPressAt) {
        stickRight_ = true;
    } else if (x < kReleaseAt) {
        stickRight_ = false;
    }
}

bool ControllerKeys::Holds(uint8_t code) const {
    switch (code) {
    case DIK_A:
        return dpadLeft_ || stickLeft_;
    case DIK_D:
        return dpadRight_ || stickRight_;
    case DIK_W:
        return south_;
    default:
        return false;
    }
}

} // namespace platform
