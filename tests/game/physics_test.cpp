/*
 * Steps the player through falls, jumps and landings and compares heights with exact figures.
 * Physics moves entity 0 and decides whether something holds it up; Controlme turns a held W into
 * a jump. Y grows downwards, so a rise lowers it. Tests of whole jumps run both steps in game
 * order, while tests of block support call Physics alone on a world of one or two entities.
 */
#include "game/physics.h"

#include "fake_clock.h"
#include "game/controls.h"
#include "game/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace game;

namespace {

struct Game {
    std::unique_ptr<World> world = std::make_unique<World>();
    FakeClock clock{0, 0};
    Entity& player() { return world->Entities[0]; }

    Game() {
        BuildIt(*world);
        world->Clock = &clock;
    }

    // One pass of the game loop's world steps.
    void Pass() {
        // Physics comes first, so a key pressed now starts a jump in Controlme that Physics acts
        // on only in the next pass. The figures below depend on this order.
        Physics(*world);
        Controlme(*world);
    }
};

// A world holding the player and, when given, one block.
std::unique_ptr<World> PlayerAndBlock(float px, float py, float bx, float by) {
    auto world = std::make_unique<World>();
    // The player has to be added first, because Physics treats entity 0 as the player.
    AddBlock(*world, px, py, 1);
    AddBlock(*world, bx, by, 2);
    return world;
}

double Rounded(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

} // namespace

TEST(Physics, FallsFromTheStartToTheFloorLine) {
    Game g;
    int passes = 0;
    while (!g.player().Grounded && passes < 10000) {
        g.Pass();
        if (g.player().Grounded) {
            break;
        }
        ++passes;
        // Exact comparison works here, as multiples of 0.5 of this size have exact float values.
        EXPECT_EQ(g.player().Y, 100.0f + 0.5f * static_cast<float>(passes));
    }
    // From 100 to 460.5 is 360.5 pixels, or 721 falls of 0.5. The pass that finds the floor does
    // not move the player and is not counted.
    EXPECT_EQ(passes, 721);
    EXPECT_EQ(g.player().Y, 460.5f);
    for (int i = 0; i < 10; ++i) {
        g.Pass();
    }
    EXPECT_EQ(g.player().Y, 460.5f) << "it rests on the floor line";
}

TEST(Physics, JumpFromTheFloorRisesAndLandsOnTheFigures) {
    Game g;
    g.player().Y = 460.5f;
    g.world->KeyDown[DIK_W] = true;
    g.Pass(); // pass 0: Controlme starts the jump
    ASSERT_TRUE(g.player().Jumping);
    ASSERT_EQ(g.player().Y, 460.5f);

    float lowest = g.player().Y;
    int lowestPass = 0;
    int landingPass = 0;
    float landingY = 0;
    for (int pass = 1; pass <= 400 && landingPass == 0; ++pass) {
        g.Pass();
        if (g.player().Y < lowest) {
            lowest = g.player().Y;
            lowestPass = pass;
        }
        if (pass > 1 && g.player().Y > 460.0f) {
            landingPass = pass;
            landingY = g.player().Y;
        }
    }
    // The figures fit a speed that starts at 1.5 and loses 0.006 a pass, against a fall of 0.5 a
    // pass that is missing only in the first, still grounded one. The rise ends once the speed
    // drops to about 0.5, after 167 passes: 250.5 - 83.166 - 83 = 84.334, and 460.5 - 84.334 =
    // 376.166.
    EXPECT_EQ(lowestPass, 167);
    EXPECT_EQ(Rounded(lowest, 3), 376.166);
    EXPECT_EQ(landingPass, 377);
    EXPECT_EQ(Rounded(landingY, 4), 460.2506);
    // The speed is spent just below zero and stays there, so the rest of the way down is the plain
    // fall of 0.5 a pass.
    EXPECT_LT(g.player().JumpSpeed, 0.0f);
    EXPECT_GT(g.player().JumpSpeed, -0.006f);

    g.Pass();
    EXPECT_TRUE(g.player().Grounded) << "supported from the next pass on";
    EXPECT_TRUE(g.player().Jumping) << "W still held";
    // Releasing W while supported is what clears the flag; until then the flagged jump keeps
    // Controlme from starting another.
    g.world->KeyDown[DIK_W] = false;
    g.Pass();
    EXPECT_FALSE(g.player().Jumping);
}

TEST(Physics, SinglePassPressFromTheFloorDoesNotJump) {
    Game g;
    g.player().Y = 460.5f;
    g.world->KeyDown[DIK_W] = true;
    g.Pass();
    g.world->KeyDown[DIK_W] = false;
    // Physics finds the player on the floor with W already up and drops the jump before it has
    // moved anything.
    g.Pass();
    EXPECT_FALSE(g.player().Jumping);
    EXPECT_EQ(g.player().Y, 460.5f);
}

// Every press from two passes (5 ms) to a second and a half jumps alike: the
// same top, one landing, and a W still held on landing jumps no more.
TEST(Physics, EveryPressOfTwoPassesOrMoreJumpsTheSame) {
    // A jump lasts about 377 passes, so 400 and 600 still hold W after landing, and 1200 passes
    // leave room for an unwanted second jump to show.
    for (const int held : {2, 8, 40, 200, 400, 600}) {
        Game g;
        g.player().Y = 460.5f;
        float highest = g.player().Y;
        int takeOffs = 0;
        bool airborne = false;
        for (int pass = 0; pass < 1200; ++pass) {
            g.world->KeyDown[DIK_W] = pass < held;
            g.Pass();
            highest = std::min(highest, g.player().Y);
            // Counts each change from supported to airborne, so a second jump would give 2.
            takeOffs += !airborne && !g.player().Grounded ? 1 : 0;
            airborne = !g.player().Grounded;
        }
        EXPECT_EQ(Rounded(highest, 3), 376.166) << held << " passes";
        EXPECT_EQ(takeOffs, 1) << held << " passes";
        EXPECT_TRUE(g.player().Grounded) << held << " passes";
    }
}

TEST(Physics, BlockTopSupportsOnlyStrictlyInsideItsBand) {
    // A block centred on (200, 300): its top edge at 275; the player's centre
    // must be strictly between x 175 and 225, and y 250 and 255.
    struct Case {
        float x, y;
        bool grounded;
    };
    const Case cases[] = {
        {200, 252, true},    {175, 252, false}, {225, 252, false}, {175.5f, 252, true},
        {224.5f, 252, true}, {200, 250, false}, {200, 255, false}, {200, 250.5f, true},
        {200, 254.5f, true}, {200, 300, false},
    };
    for (const Case c : cases) {
        auto world = PlayerAndBlock(c.x, c.y, 200, 300);
        Physics(*world);
        const Entity& player = world->Entities[0];
        EXPECT_EQ(player.Grounded, c.grounded) << c.x << "," << c.y;
        // A supported player must not move at all, while an unsupported one falls by one step of
        // 0.5.
        EXPECT_EQ(player.Y, c.grounded ? c.y : c.y + 0.5f) << c.x << "," << c.y;
    }
}

TEST(Physics, RisingThroughABlockWithWUpStandsOnIt) {
    auto world = PlayerAndBlock(200, 270, 200, 300);
    Entity& player = world->Entities[0];
    player.Jumping = true;
    player.JumpSpeed = 1.5f;
    // The player starts below the supporting band and climbs about 1 pixel a pass, so it cannot
    // skip the 5 pixels between 250 and 255. With W up, the first pass inside the band ends the
    // jump there.
    for (int i = 0; i < 100 && !player.Grounded; ++i) {
        Physics(*world);
    }
    ASSERT_TRUE(player.Grounded);
    EXPECT_FALSE(player.Jumping);
    const float standing = player.Y;
    EXPECT_GT(standing, 250.0f);
    EXPECT_LT(standing, 255.0f);
    for (int i = 0; i < 5; ++i) {
        Physics(*world);
    }
    EXPECT_EQ(player.Y, standing);
}

TEST(Physics, WithThePlayerAloneNoBlockIsTested) {
    auto world = std::make_unique<World>();
    AddBlock(*world, 200, 252, 1);
    world->Entities[1].X = 200; // a record past EntityCount would hold it up
    world->Entities[1].Y = 300;
    Physics(*world);
    EXPECT_FALSE(world->Entities[0].Grounded);
    EXPECT_EQ(world->Entities[0].Y, 252.5f);
}
