#include "app/replay/run_keys.h"

#include "platform/null/fake_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::KeyEvent;
using replay::KeyChange;
using replay::RunKeys;

// The window's pump, as far as the keys go: one listener it calls.
class Pump final : public platform::KeySource {
  public:
    bool AddKeyListener(platform::KeyListener* listener) override {
        listener_ = listener;
        return true;
    }
    void RemoveKeyListener(platform::KeyListener* listener) override {
        if (listener == listener_) {
            listener_ = nullptr;
        }
    }
    platform::KeyListener* listener_ = nullptr;
};

// The keyboard: what it heard.
class Keyboard final : public platform::KeyListener {
  public:
    void KeyChanged(const KeyEvent& event) override {
        heard.push_back({0, event.code, event.down});
    }
    void FocusLost(platform::Clock::TimePoint) override { ++focusLosses; }
    std::vector<KeyChange> heard;
    int focusLosses = 0;
};

struct Rig {
    explicit Rig(RunKeys::Mode mode) : keys(mode, pump, clock) {
        EXPECT_TRUE(keys.AddKeyListener(&keyboard));
    }
    void Press(uint8_t code, bool down) { pump.listener_->KeyChanged({code, down, clock.Now()}); }
    platform::FakeClock clock;
    Pump pump;
    Keyboard keyboard;
    RunKeys keys;
};

// Recording: the keyboard hears what the pump brings; a focus loss is noted
// as the held keys going up, so that a playback lets them go as it did.
TEST(RunKeys, RecordingNotesEachChangeAndAFocusLossAsKeysUp) {
    Rig rig(RunKeys::Mode::kRecord);
    rig.Press(17, true);
    rig.Press(30, true);
    rig.Press(30, true); // a repeat: no change
    std::vector<KeyChange> run;
    rig.keys.TakeHeard(5, run);
    rig.pump.listener_->FocusLost(rig.clock.Now());
    rig.keys.TakeHeard(9, run);
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(run[1].pass, 5);
    EXPECT_EQ(run[1].code, 30);
    EXPECT_EQ(run[2].pass, 9);
    EXPECT_FALSE(run[2].down);
    EXPECT_FALSE(run[3].down);
    EXPECT_EQ(rig.keyboard.heard.size(), 4u);
}

// Playing: the host's keys and focus go nowhere; Escape asks to stop; the
// run's changes reach the keyboard.
TEST(RunKeys, PlayingHandsOnOnlyTheRunsKeys) {
    Rig rig(RunKeys::Mode::kPlay);
    rig.Press(32, true);
    rig.pump.listener_->FocusLost(rig.clock.Now());
    EXPECT_TRUE(rig.keyboard.heard.empty());
    EXPECT_EQ(rig.keyboard.focusLosses, 0);
    EXPECT_FALSE(rig.keys.StopAsked());
    rig.keys.Hand({3, 30, true});
    ASSERT_EQ(rig.keyboard.heard.size(), 1u);
    EXPECT_EQ(rig.keyboard.heard[0].code, 30);
    rig.Press(1, true);
    EXPECT_TRUE(rig.keys.StopAsked());
}

} // namespace
