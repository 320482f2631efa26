// Game controllers as the window core turns them into keys, played on the
// null window, and the host's on-screen controls beside them: each step of a
// table feeds the controllers (or the keyboard, or the on-screen controls)
// and names the key changes the listeners must hear.
#include "platform/null/fake_clock.h"
#include "platform/null/null_window.h"
#include "platform/system/key_codes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace platform {
namespace {

using Button = ControllerKeys::Button;

// Pressed codes, negated releases and focus losses share one list, so a single comparison checks
// which changes came, their direction and their order.
class Heard final : public KeyListener {
  public:
    void KeyChanged(const KeyEvent& event) override {
        changes.push_back(event.down ? event.code : -event.code);
    }
    // A focus loss reaches the listener as this one call, with no separate release for keys still
    // held, so a listener has to drop its held keys here.
    void FocusLost(Clock::TimePoint) override { changes.push_back(0); }
    std::vector<int32_t> changes; // pressed codes, released ones negated, 0 a focus loss
};

// The third field is the exact list one step must produce; an empty list means the listener must
// hear nothing.
struct Step {
    const char* what;
    std::function<void(NullWindow&)> act;
    std::vector<int32_t> heard;
};

// The steps run in order on one window, and each starts from the keys, slots and focus the earlier
// ones left, so moving or inserting one can change what later ones hear. The stick at 0.3 shows
// this: from rest it presses nothing, but after 0.34 has pressed DIK_D the same 0.3 keeps it held,
// until 0.2 releases it.
const std::vector<Step> kSteps = {
    {"d-pad left walks left",
     [](NullWindow& w) { w.ControllerButton(0, Button::kDpadLeft, true); },
     {DIK_A}},
    {"and lets go",
     [](NullWindow& w) { w.ControllerButton(0, Button::kDpadLeft, false); },
     {-DIK_A}},
    {"the bottom button jumps",
     [](NullWindow& w) { w.ControllerButton(0, Button::kSouth, true); },
     {DIK_W}},
    {"released", [](NullWindow& w) { w.ControllerButton(0, Button::kSouth, false); }, {-DIK_W}},
    {"the stick inside the dead zone does nothing",
     [](NullWindow& w) { w.ControllerStick(0, 0.3f); },
     {}},
    {"past a third it walks right", [](NullWindow& w) { w.ControllerStick(0, 0.34f); }, {DIK_D}},
    {"back to 0.3 it still walks", [](NullWindow& w) { w.ControllerStick(0, 0.3f); }, {}},
    {"below a quarter it stops", [](NullWindow& w) { w.ControllerStick(0, 0.2f); }, {-DIK_D}},
    {"full left walks left", [](NullWindow& w) { w.ControllerStick(0, -1.0f); }, {DIK_A}},
    {"the d-pad the same way is the same press",
     [](NullWindow& w) { w.ControllerButton(0, Button::kDpadLeft, true); },
     {}},
    {"the stick back: the d-pad still holds it",
     [](NullWindow& w) { w.ControllerStick(0, 0.0f); },
     {}},
    {"a second controller holding it too",
     [](NullWindow& w) { w.ControllerButton(3, Button::kDpadLeft, true); },
     {}},
    {"the first unplugged: the second still holds it",
     [](NullWindow& w) { w.UnplugController(0); },
     {}},
    {"the second lets go",
     [](NullWindow& w) { w.ControllerButton(3, Button::kDpadLeft, false); },
     {-DIK_A}},
    {"the key D and the d-pad right together are one press",
     [](NullWindow& w) {
         // Both presses fall before the same pump, yet DIK_D is heard once, because the second
         // source only joins a hold that already exists.
         w.PressKey(DIK_D, true);
         w.ControllerButton(3, Button::kDpadRight, true);
     },
     {DIK_D}},
    {"the key let go: the button still holds it",
     [](NullWindow& w) { w.PressKey(DIK_D, false); },
     {}},
    {"unplugged: released", [](NullWindow& w) { w.UnplugController(3); }, {-DIK_D}},
    {"focus loss releases what a controller holds",
     [](NullWindow& w) {
         // The button is still down when the focus goes, so the list is the press and then 0, with
         // no -DIK_W between them.
         w.ControllerButton(5, Button::kSouth, true);
         w.LoseFocus();
     },
     {DIK_W, 0}},
    {"without the focus a controller is not heard",
     [](NullWindow& w) {
         // Input from slot 5, which was holding a key, and from slot 2, which was not, must both
         // go unheard.
         w.ControllerButton(5, Button::kSouth, false); // let go while away
         w.ControllerButton(2, Button::kDpadRight, true);
         w.ControllerStick(2, -1.0f);
     },
     {}},
    {"with the focus back it plays again, from what it does next",
     [](NullWindow& w) {
         // The release of slot 5 went unheard, so hearing DIK_W again proves the focus loss
         // cleared its old hold. This press stays down until the next focus loss.
         w.GainFocus();
         w.ControllerButton(5, Button::kSouth, true);
     },
     {DIK_W}},
    {"an on-screen control and its key together are one press",
     [](NullWindow& w) {
         w.PressScreenKey(DIK_A, true);
         w.PressKey(DIK_A, true);
     },
     {DIK_A}},
    {"the control let go: the key still holds it",
     [](NullWindow& w) { w.PressScreenKey(DIK_A, false); },
     {}},
    {"pressed again and the key let go: the control still holds it",
     [](NullWindow& w) {
         // The control takes hold again before the key lets go, so DIK_A never lacks a holder; the
         // other order would be heard as a release and a new press.
         w.PressScreenKey(DIK_A, true);
         w.PressKey(DIK_A, false);
     },
     {}},
    {"focus loss releases what a control holds, once",
     [](NullWindow& w) {
         // DIK_A from the control and DIK_W from slot 5 are both held here, and one 0 covers them.
         // Lifting the finger afterwards finds no hold left, so no -DIK_A follows.
         w.LoseFocus();
         w.PressScreenKey(DIK_A, false); // its finger lifted after
     },
     {0}},
    {"a control plays on without the focus back, as the keyboard does",
     [](NullWindow& w) { w.PressScreenKey(DIK_D, true); },
     {DIK_D}},
    {"a slot beyond the last is nobody's",
     [](NullWindow& w) { w.ControllerButton(WindowCore::kMaxControllers, Button::kSouth, true); },
     {}},
};

TEST(Controllers, AreThreeKeysHeldWithTheKeyboard) {
    FakeClock clock;
    NullWindow window(clock);
    Heard heard;
    ASSERT_TRUE(window.AddKeyListener(&heard));
    for (const Step& step : kSteps) {
        // Emptied before the step acts, so that the list holds this step's changes alone.
        heard.changes.clear();
        step.act(window);
        // Time moves on after the input and the game time is set to it before the pump, so the
        // step's input lies in the past when messages are handled.
        clock.Advance(std::chrono::milliseconds(3));
        window.SetGameTime(clock.Now());
        window.PumpMessages();
        // A missing, extra or reordered change fails the step, but the loop goes on, so one wrong
        // hold can make later steps fail too.
        EXPECT_EQ(heard.changes, step.heard) << step.what;
    }
}

} // namespace
} // namespace platform
