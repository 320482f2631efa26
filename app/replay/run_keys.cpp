#include "app/replay/run_keys.h"

#include "platform/system/key_codes.h"

namespace replay {

RunKeys::RunKeys(Mode mode, platform::KeySource& window, platform::Clock& clock)
    : mode_(mode), window_(window), clock_(clock) {}

// Takes the one keyboard and starts hearing the window for it.
bool RunKeys::AddKeyListener(platform::KeyListener* listener) {
    if (listener == nullptr || listener_ != nullptr || !window_.AddKeyListener(this)) {
        return false;
    }
    listener_ = listener;
    return true;
}

void RunKeys::RemoveKeyListener(platform::KeyListener* listener) {
    if (listener != nullptr && listener == listener_) {
        window_.RemoveKeyListener(this);
        listener_ = nullptr;
    }
}

// Recording: on to the keyboard and noted. Playing: Escape asks to stop.
void RunKeys::KeyChanged(const platform::KeyEvent& event) {
    if (mode_ == Mode::kPlay) {
        stopAsked_ = stopAsked_ || (event.down && event.code == platform::DIK_ESCAPE);
        return;
    }
    Pass(event.code, event.down, event.time);
}

// Recording: every key held goes up, one change each, as the keyboard lets
// them go. Playing: the run's keys are not the host's to let go.
void RunKeys::FocusLost(platform::Clock::TimePoint time) {
    if (mode_ == Mode::kPlay) {
        return;
    }
    for (int code = 0; code < 256; ++code) {
        if (down_[static_cast<size_t>(code)]) {
            Pass(static_cast<uint8_t>(code), false, time);
        }
    }
}

// A change of a key's state to the keyboard, noted with nothing to number it yet.
void RunKeys::Pass(uint8_t code, bool down, platform::Clock::TimePoint time) {
    if (down_[code] == down) {
        return;
    }
    down_[code] = down;
    heard_.push_back({0, code, down});
    if (listener_ != nullptr) {
        listener_->KeyChanged({code, down, time});
    }
}

void RunKeys::TakeHeard(int64_t pass, std::vector<KeyChange>& into) {
    for (KeyChange& change : heard_) {
        change.pass = pass;
        into.push_back(change);
    }
    heard_.clear();
}

void RunKeys::Hand(const KeyChange& change) {
    if (down_[change.code] == change.down) {
        return;
    }
    down_[change.code] = change.down;
    if (listener_ != nullptr) {
        listener_->KeyChanged({change.code, change.down, clock_.Now()});
    }
}

} // namespace replay
