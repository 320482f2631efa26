// A world at rest waits for the next event: on the null window's fake clock,
// an idle minute costs no passes and no timed sleeps, a key after it reaches
// the pass its stamp falls in, and the run looks exactly as it would have
// with passes run all along.
#include "app/form1.h"
#include "platform/null/null_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace game;
using std::chrono::milliseconds;

namespace {

constexpr std::chrono::microseconds kPass(2500);

// A key going down or up, this long after the figure first lands.
struct Press {
    milliseconds after;
    uint8_t code;
    bool down;
};

// What a run left behind, and what it cost.
struct Outcome {
    std::vector<uint32_t> picture;
    Entity player{};
    int64_t passes = 0;
    int64_t passesBeforeFirstKey = 0; // from the landing to the first key seen
    int64_t sleepsBeforeFirstKey = 0;
    platform::Clock::TimePoint passBeforeFirstKey{}; // the game time of the pass before it
    int64_t sleepsAcrossTheIdle = 0;                 // between that pass and the one seeing the key
    platform::Clock::TimePoint firstKeyStamp{};
    platform::Clock::TimePoint firstKeySeenIn{}; // the game time of the pass that saw it
    platform::Clock::TimePoint landed{};
    int64_t rests = 0;
};

// Plays the script from the figure's first landing, and closes `end` after it.
Outcome Play(bool rests, const std::vector<Press>& script, milliseconds end) {
    platform::NullSystem system;
    auto made = system.MakeWindow();
    platform::NullWindow& window = *made;
    window.SetRests(rests);
    Form1 form(system, std::move(made), ASSETS_DIR);
    World& world = form.GameWorld();
    Outcome run;
    bool scheduled = false;
    bool seen = false;
    int64_t landingPass = 0;
    int64_t landingSleeps = 0;
    platform::Clock::TimePoint previousPass{};
    int64_t previousSleeps = 0;
    form.SetPassHook([&](int64_t pass) {
        run.passes = pass;
        if (!scheduled && world.Entities[0].Grounded) {
            scheduled = true;
            run.landed = window.GameTime();
            landingPass = pass;
            landingSleeps = system.TestClock().Sleeps();
            for (const Press& press : script) {
                window.PressKeyAt(press.code, press.down, run.landed + press.after);
            }
            run.firstKeyStamp = run.landed + script.front().after;
        }
        if (scheduled && !seen && world.KeyDown[script.front().code]) {
            seen = true;
            run.firstKeySeenIn = window.GameTime();
            run.passesBeforeFirstKey = pass - landingPass;
            run.sleepsBeforeFirstKey = system.TestClock().Sleeps() - landingSleeps;
            run.passBeforeFirstKey = previousPass;
            run.sleepsAcrossTheIdle = system.TestClock().Sleeps() - previousSleeps;
        }
        previousPass = window.GameTime();
        previousSleeps = system.TestClock().Sleeps();
        if (scheduled && window.GameTime() >= run.landed + end) {
            window.RequestClose();
        }
    });
    form.Form_Load();
    run.picture = window.LastFrame();
    run.player = world.Entities[0];
    run.rests = window.Rests();
    return run;
}

const std::vector<Press> kIdleThenPlay = {
    {milliseconds(60'000), DIK_D, true},  {milliseconds(60'500), DIK_D, false},
    {milliseconds(61'000), DIK_W, true},  {milliseconds(61'100), DIK_W, false},
    {milliseconds(120'000), DIK_A, true}, {milliseconds(120'333), DIK_A, false},
};

} // namespace

// Standing still for a minute runs no pass and sleeps no timed sleep: from
// the pass where the rest began to the pass of the key that ends it there
// is one sleep, to that pass's deadline. (Before the rest, the passes of one
// refresh run, until a frame shows the still picture.) The key reaches the
// pass its stamp falls in.
TEST(Rest, AnIdleMinuteCostsNoPassesAndAKeyReachesItsPass) {
    const Outcome run = Play(true, kIdleThenPlay, milliseconds(125'000));
    EXPECT_GE(run.rests, 2);
    EXPECT_LT(run.passesBeforeFirstKey, 20) << "passes ran while nothing changed";
    EXPECT_LT(run.sleepsBeforeFirstKey, 10) << "the loop woke while nothing changed";
    EXPECT_LT(run.passBeforeFirstKey, run.landed + milliseconds(100))
        << "a pass ran inside the idle minute";
    EXPECT_LE(run.sleepsAcrossTheIdle, 1) << "timed sleeps inside the idle minute";
    EXPECT_GE(run.firstKeySeenIn, run.firstKeyStamp) << "seen before it came";
    EXPECT_LT(run.firstKeySeenIn - kPass, run.firstKeyStamp) << "seen a pass late";
}

// The same script with and without rests: the same picture, the same figure,
// the same pass seeing the first key; only the number of passes differs.
TEST(Rest, ARunWithRestsLooksExactlyLikeOneWithout) {
    const Outcome rested = Play(true, kIdleThenPlay, milliseconds(125'000));
    const Outcome continuous = Play(false, kIdleThenPlay, milliseconds(125'000));
    EXPECT_EQ(continuous.rests, 0);
    EXPECT_GT(continuous.passes, 125 * 400);
    EXPECT_LT(rested.passes, continuous.passes / 10);
    EXPECT_EQ(rested.firstKeySeenIn, continuous.firstKeySeenIn);
    EXPECT_EQ(rested.player.X, continuous.player.X);
    EXPECT_EQ(rested.player.Y, continuous.player.Y);
    EXPECT_EQ(rested.player.Frame, continuous.player.Frame);
    EXPECT_EQ(rested.player.Direction, continuous.player.Direction);
    EXPECT_EQ(rested.player.LastTick, continuous.player.LastTick);
    ASSERT_FALSE(rested.picture.empty());
    EXPECT_TRUE(rested.picture == continuous.picture) << "the pictures differ";
}
