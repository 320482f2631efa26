// The keys between the window's message pump and the keyboard: while a run is
// recorded, every change the pump hands on goes on to the keyboard and is
// noted for the pass whose pump brought it; while one is played, the host's
// keys go nowhere (Escape only asks to stop) and the recorded changes are
// handed to the keyboard at their passes instead.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "app/replay/run_file.h"
#include "platform/system/clock.h"
#include "platform/system/key_source.h"

namespace replay {

class RunKeys final : public platform::KeySource, public platform::KeyListener {
  public:
    enum class Mode { kRecord, kPlay };

    // Hears the keys of `window` for the keyboard, from the keyboard's
    // AddKeyListener to its RemoveKeyListener; the window must outlive the
    // keyboard, and the clock this object.
    RunKeys(Mode mode, platform::KeySource& window, platform::Clock& clock);
    RunKeys(const RunKeys&) = delete;
    RunKeys& operator=(const RunKeys&) = delete;

    // KeySource, for the keyboard: one listener.
    bool AddKeyListener(platform::KeyListener* listener) override;
    void RemoveKeyListener(platform::KeyListener* listener) override;

    // KeyListener, called by the window's pump.
    void KeyChanged(const platform::KeyEvent& event) override;
    void FocusLost(platform::Clock::TimePoint time) override;

    // Recording: the changes heard since the last call, as pass `pass`'s.
    void TakeHeard(int64_t pass, std::vector<KeyChange>& into);

    // Playing: hands `change` to the keyboard as if the pump had.
    void Hand(const KeyChange& change);

    // Playing: whether Escape was pressed.
    bool StopAsked() const { return stopAsked_; }

  private:
    void Pass(uint8_t code, bool down, platform::Clock::TimePoint time);

    Mode mode_;
    platform::KeySource& window_;
    platform::Clock& clock_;
    platform::KeyListener* listener_ = nullptr;
    std::bitset<256> down_;
    std::vector<KeyChange> heard_;
    bool stopAsked_ = false;
};

} // namespace replay
