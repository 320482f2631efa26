/*
 * Checks what one pass of Controlme does to entity 0 and to the quad in Vertices for a given set
 * of held keys. Each case builds a fresh world, sets keys or entity fields first, then calls
 * Controlme and reads the results back. Time comes from a fake clock, so how far the animation
 * gets depends on the clock's step and not on the machine.
 */
#include "game/controls.h"

#include "fake_clock.h"
#include "game/level.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace game;

namespace {

struct Fixture {
    std::unique_ptr<World> world = std::make_unique<World>();
    FakeClock clock{1000, 0};
    Entity& player() { return world->Entities[0]; }

    Fixture() {
        BuildIt(*world);
        // The world keeps a pointer to this fixture's own member, so a Fixture must stay where it
        // was built.
        world->Clock = &clock;
    }
};

} // namespace

TEST(Controlme, WalkKeysMoveHalfAPixelAndFace) {
    struct Case {
        bool left, right;
        float x;
        int32_t direction, frame;
    };
    // With both keys the steps cancel, -0.5 + 0.5 = 0, yet the facing ends at 1: the right key has
    // the last word.
    for (const Case c : {Case{true, false, -0.5f, -1, 1}, Case{false, true, 0.5f, 1, 1},
                         Case{true, true, 0.0f, 1, 1}, Case{false, false, 0.0f, 0, 0}}) {
        Fixture f;
        f.world->KeyDown[DIK_A] = c.left;
        f.world->KeyDown[DIK_D] = c.right;
        Controlme(*f.world);
        EXPECT_EQ(f.player().X, c.x) << c.left << c.right;
        EXPECT_EQ(f.player().Direction, c.direction) << c.left << c.right;
        EXPECT_EQ(f.player().Frame, c.frame) << "at most one advance per pass";
    }
}

// With a clock that moves 101 ms at every reading, each run of the animation
// advances the frame, so the frame counts the runs: one per walk key held.
TEST(Controlme, BothWalkKeysRunTheAnimationTwice) {
    struct Case {
        bool left, right;
        int32_t frame;
    };
    for (const Case c : {Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 2}}) {
        Fixture f;
        FakeClock racing{1000, 101};
        f.world->Clock = &racing;
        f.world->KeyDown[DIK_A] = c.left;
        f.world->KeyDown[DIK_D] = c.right;
        Controlme(*f.world);
        EXPECT_EQ(f.player().Frame, c.frame) << c.left << c.right;
    }
}

TEST(Controlme, JumpStartsOnlyWhenNoneIsFlagged) {
    Fixture f;
    f.world->KeyDown[DIK_W] = true;
    Controlme(*f.world);
    EXPECT_TRUE(f.player().Jumping);
    EXPECT_EQ(f.player().JumpSpeed, 1.5f);
    // A marker value: a restarted jump would put 1.5 back.
    f.player().JumpSpeed = 1.0f;
    Controlme(*f.world);
    EXPECT_EQ(f.player().JumpSpeed, 1.0f) << "held W does not restart the jump";
    f.player().Jumping = false;
    Controlme(*f.world);
    EXPECT_EQ(f.player().JumpSpeed, 1.5f) << "a jump can start in mid-air";
}

TEST(Controlme, WithNoKeyTheQuadFollowsTheEntity) {
    Fixture f;
    f.player().Y = 460.5f;
    Controlme(*f.world);
    // The quad reaches 25 to each side of the entity: 460.5 - 25 = 435.5, and below 300 - 25 =
    // 275.
    EXPECT_EQ(f.world->Vertices[0].y, 435.5f) << "not walked yet: the first picture, where it is";
    EXPECT_EQ(f.world->Vertices[1].tu, 0.25f);
    f.player().Direction = -1;
    f.player().X = 300;
    Controlme(*f.world);
    EXPECT_EQ(f.world->Vertices[0].x, 275.0f);
    EXPECT_EQ(f.world->Vertices[0].y, 435.5f);
}

TEST(Controlme, WalkingFarOutRoundsToTheNearestFloat) {
    Fixture f;
    f.world->KeyDown[DIK_D] = true;
    // Floats here lie 2 apart, so adding 0.5 changes nothing.
    f.player().X = 16777216.0f; // 2^24: the half step rounds back to the same float
    Controlme(*f.world);
    EXPECT_EQ(f.player().X, 16777216.0f);
    f.player().X = std::numeric_limits<float>::max();
    Controlme(*f.world);
    EXPECT_EQ(f.player().X, std::numeric_limits<float>::max()) << "no step past the float range";
}
