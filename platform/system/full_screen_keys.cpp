#include "platform/system/full_screen_keys.h"

#include "platform/system/key_codes.h"

namespace platform {

namespace {

bool IsEnter(uint8_t code) {
    return code == DIK_RETURN || code == DIK_NUMPADENTER;
}

} // namespace

bool FullScreenKeys::AltHeld() const {
    return down_[DIK_LMENU] || down_[DIK_RMENU];
}

// F11 is always the toggle's; Enter when Alt was down as it was pressed. A
// release is the toggle's when its press was.
bool FullScreenKeys::Take(uint8_t code, bool down) {
    const bool wasDown = down_[code];
    down_[code] = down;
    if (!down) {
        const bool owned = owned_[code] || code == DIK_F11;
        owned_[code] = false;
        return owned;
    }
    if (wasDown) {
        return owned_[code] || code == DIK_F11; // a repeat: no second press
    }
    if (code == DIK_F11 || (IsEnter(code) && AltHeld())) {
        owned_[code] = true;
        ++presses_;
        return true;
    }
    return false;
}

void FullScreenKeys::LetGo() {
    down_.reset();
    owned_.reset();
}

bool FullScreenKeys::TakePress() {
    if (presses_ == 0) {
        return false;
    }
    --presses_;
    return true;
}

} // namespace platform
