// The full-screen toggle, as the window core keeps it for every backend: F11
// or Alt with Enter asks the host once per press, the toggle's keys never
// reach the game, Alt stays an ordinary key, and a key held across the
// change stays held. Played on the null window, whose host is the test.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/null/fake_clock.h"
#include "platform/null/null_window.h"
#include "platform/system/key_codes.h"

namespace platform {

namespace {

using std::chrono::milliseconds;

// What the game heard: each key's state, and the changes in order.
class KeyRecord final : public KeyListener {
  public:
    void KeyChanged(const KeyEvent& event) override {
        down[event.code] = event.down;
        events.push_back(event.down ? event.code : -event.code);
    }
    void FocusLost(Clock::TimePoint /*time*/) override {
        down.reset();
        events.push_back(0);
    }
    HostKeys down;
    std::vector<int32_t> events; // pressed codes, released ones negated, 0 a focus loss
};

// A step a player takes: a key pressed (code) or let go (-code); 0 the
// focus lost and back.
using Steps = std::vector<int32_t>;

// A window, its host the test, and what its game heard.
struct Player {
    Player() { EXPECT_TRUE(window.AddKeyListener(&heard)); }

    // The steps, then one pump.
    void Play(const Steps& steps) {
        for (const int32_t step : steps) {
            if (step == 0) {
                window.LoseFocus();
                window.GainFocus();
            } else {
                window.PressKey(static_cast<uint8_t>(step > 0 ? step : -step), step > 0);
            }
        }
        window.SetGameTime(clock.Now());
        window.PumpMessages();
    }

    FakeClock clock;
    NullWindow window{clock};
    KeyRecord heard;
};

} // namespace

TEST(FullScreen, TheToggleAsksTheHostOncePerPressAndTheGameHearsOnlyAlt) {
    struct Case {
        const char* what;
        Steps steps;
        Steps heard; // what the game is told, a focus loss as 0
        int64_t asks;
    };
    const Case cases[] = {
        {"F11", {DIK_F11, -DIK_F11}, {}, 1},
        {"F11 twice", {DIK_F11, -DIK_F11, DIK_F11, -DIK_F11}, {}, 2},
        {"F11 repeated by the host", {DIK_F11, DIK_F11, DIK_F11, -DIK_F11}, {}, 1},
        {"left Alt with Enter",
         {DIK_LMENU, DIK_RETURN, -DIK_RETURN, -DIK_LMENU},
         {DIK_LMENU, -DIK_LMENU},
         1},
        {"right Alt with the keypad's Enter",
         {DIK_RMENU, DIK_NUMPADENTER, -DIK_NUMPADENTER, -DIK_RMENU},
         {DIK_RMENU, -DIK_RMENU},
         1},
        {"Alt let go before Enter",
         {DIK_LMENU, DIK_RETURN, -DIK_LMENU, -DIK_RETURN},
         {DIK_LMENU, -DIK_LMENU},
         1},
        {"Enter alone", {DIK_RETURN, -DIK_RETURN}, {DIK_RETURN, -DIK_RETURN}, 0},
        {"Enter pressed before Alt",
         {DIK_RETURN, DIK_LMENU, -DIK_RETURN, -DIK_LMENU},
         {DIK_RETURN, DIK_LMENU, -DIK_RETURN, -DIK_LMENU},
         0},
        {"Alt held through a focus loss",
         {DIK_LMENU, 0, DIK_RETURN, -DIK_RETURN},
         {DIK_LMENU, 0, DIK_RETURN, -DIK_RETURN},
         0},
        {"D held across F11", {DIK_D, DIK_F11, -DIK_F11}, {DIK_D}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player player;
        player.Play(c.steps);
        EXPECT_EQ(player.heard.events, c.heard);
        EXPECT_EQ(player.window.FullScreenAsks(), c.asks);
        EXPECT_EQ(player.window.CoversScreen(), c.asks % 2 == 1);
        EXPECT_EQ(player.window.FullScreen(), c.asks % 2 == 1);
    }
}

// A host that refuses leaves the window as it was: the next press asks for
// full screen again, not for the way back.
TEST(FullScreen, ARefusalLeavesTheWindowAsItWas) {
    Player player;
    NullWindow& window = player.window;
    window.SetRefuseFullScreen(true);
    player.Play({DIK_F11, -DIK_F11});
    EXPECT_EQ(window.FullScreenAsks(), 1);
    EXPECT_FALSE(window.FullScreen());
    window.SetRefuseFullScreen(false);
    player.Play({DIK_F11, -DIK_F11});
    EXPECT_EQ(window.FullScreenAsks(), 2);
    EXPECT_TRUE(window.CoversScreen());
}

// The host took the window out of full screen by itself (a window manager's
// own key, a pager): the next press covers the screen again, where a core
// that went by its own count would ask to go back, and need a second press.
TEST(FullScreen, AfterTheHostLeftFullScreenByItselfOnePressCoversTheScreenAgain) {
    Player player;
    NullWindow& window = player.window;
    player.Play({DIK_F11, -DIK_F11});
    window.HostSetsFullScreen(false);
    EXPECT_FALSE(window.FullScreen());
    player.Play({DIK_F11, -DIK_F11});
    EXPECT_EQ(window.FullScreenAsks(), 2);
    EXPECT_TRUE(window.CoversScreen());
    EXPECT_TRUE(window.FullScreen());
}

// After an overflow the keyboard is read again: F11 held there is the
// toggle's, not the game's; D held is the game's.
TEST(FullScreen, AKeyboardReadAgainKeepsTheTogglesKeys) {
    Player player;
    NullWindow& window = player.window;
    player.Play({DIK_D, DIK_F11});
    window.LoseEvents();
    player.Play({});
    EXPECT_EQ(window.KeyResyncs(), 1);
    EXPECT_TRUE(player.heard.down[DIK_D]);
    EXPECT_FALSE(player.heard.down[DIK_F11]) << "F11 reached the game";
}

// A press that comes during a rest is carried out in it, and the rest goes
// on: the game wakes for the key after it, not for the toggle.
TEST(FullScreen, APressDuringARestIsCarriedOutWithoutWakingTheGame) {
    Player player;
    NullWindow& window = player.window;
    const std::vector<uint32_t> pixels(640 * 480, 0);
    window.SetGameTime(player.clock.Now());
    ASSERT_TRUE(window.ShowFrame(FrameView{pixels.data(), 640, 480, 640, true, {}}));
    window.RestUntilInput();
    const Clock::TimePoint pressed = player.clock.Now() + std::chrono::seconds(60);
    window.PressKeyAt(DIK_F11, true, pressed - std::chrono::seconds(1));
    window.PressKeyAt(DIK_F11, false, pressed - std::chrono::seconds(1));
    window.PressKeyAt(DIK_D, true, pressed);
    EXPECT_EQ(window.WaitUntil(player.clock.Now() + milliseconds(3)), pressed);
    EXPECT_TRUE(window.CoversScreen()) << "the toggle waited for the game";
    EXPECT_EQ(window.FullScreenAsks(), 1);
}

} // namespace platform
