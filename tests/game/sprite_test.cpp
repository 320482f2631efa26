/*
 * Checks the two steps that animate a figure: UpdateSprite turns an entity's place, Frame and
 * Direction into the six vertices of its quad, and Animation moves Frame on by the tick count.
 * They meet only in the Entity, so the tests set its fields by hand and call one step at a time.
 * Each table row gets a newly built world, so no vertex or tick carries over.
 */
#include "game/sprite.h"

#include "fake_clock.h"
#include "game/level.h"

#include <gtest/gtest.h>

#include <memory>

using namespace game;

namespace {

std::unique_ptr<World> BuiltWorld() {
    auto world = std::make_unique<World>();
    BuildIt(*world);
    return world;
}

} // namespace

// Before the first walk (Direction 0) the quad is the figure's first picture,
// whatever the frame, at the entity's place; after it, the frame facing the
// way the figure last walked.
TEST(UpdateSprite, WritesThePictureWhereTheEntityIs) {
    struct Case {
        int32_t frame, direction;
        float tu[6];
    };
    // Pictures are 0.25 wide and a walking figure uses column Frame - 1: frame 2 facing 1 spans tu
    // 0.25 to 0.5. Direction -1 takes the same column with left and right swapped: frame 3 runs
    // from 0.75 down to 0.5.
    const Case cases[] = {
        {2, 0, {0.0f, 0.25f, 0.0f, 0.25f, 0.25f, 0.0f}}, // the first picture, not frame 2
        {0, 0, {0.0f, 0.25f, 0.0f, 0.25f, 0.25f, 0.0f}},
        {2, 1, {0.25f, 0.5f, 0.25f, 0.5f, 0.5f, 0.25f}},
        {1, 1, {0.0f, 0.25f, 0.0f, 0.25f, 0.25f, 0.0f}},
        {0, 1, {-0.25f, 0.0f, -0.25f, 0.0f, 0.0f, -0.25f}}, // wraps to the last column
        {0, -1, {0.0f, -0.25f, 0.0f, -0.25f, -0.25f, 0.0f}},
        {3, -1, {0.75f, 0.5f, 0.75f, 0.5f, 0.5f, 0.75f}},
    };
    // The quad is 50 by 50 around the entity. Its corners run top left, top right, bottom left,
    // then top right, bottom right, bottom left.
    const float x[] = {75, 125, 75, 125, 125, 75};
    const float y[] = {175, 175, 225, 175, 225, 225};
    const float tv[] = {0, 0, 0.25f, 0, 0.25f, 0.25f};
    for (const Case& c : cases) {
        auto world = BuiltWorld();
        Entity& player = world->Entities[0];
        player.X = 100;
        player.Y = 200;
        player.Frame = c.frame;
        player.Direction = c.direction;
        UpdateSprite(*world, 0);
        for (int k = 0; k < 6; ++k) {
            const TLVertex& v = world->Vertices[k];
            EXPECT_EQ(v.x, x[k]) << c.frame << "," << c.direction << " vertex " << k;
            EXPECT_EQ(v.y, y[k]) << c.frame << "," << c.direction << " vertex " << k;
            EXPECT_EQ(v.tu, c.tu[k]) << c.frame << "," << c.direction << " vertex " << k;
            EXPECT_EQ(v.tv, tv[k]) << c.frame << "," << c.direction << " vertex " << k;
            EXPECT_EQ(v.diffuse, 0xFFFFFFu);
        }
        EXPECT_EQ(world->Vertices[6].x, 25.0f) << "the next quad is untouched";
    }
}

TEST(UpdateSprite, AnyOtherDirectionLeavesTheQuadAlone) {
    auto world = BuiltWorld();
    // A rewritten quad would show: Y 300 would put the first vertex at 275.
    world->Entities[0].Y = 300;
    world->Entities[0].Frame = 2;
    world->Entities[0].Direction = 2;
    UpdateSprite(*world, 0);
    EXPECT_EQ(world->Vertices[0].y, 75.0f);
    EXPECT_EQ(world->Vertices[1].tu, 0.25f);
}

TEST(UpdateSprite, EntityIndexIsChecked) {
    auto world = BuiltWorld();
    EXPECT_THROW(UpdateSprite(*world, 101), GameError);
    EXPECT_THROW(UpdateSprite(*world, -1), GameError);
    world->Entities[100].Direction = 1; // 6 * 100 = 600: its quad runs off the array
    EXPECT_THROW(UpdateSprite(*world, 100), GameError);
    EXPECT_EQ(world->Vertices[600].x, -25.0f);
}

// The frame clock. Each row: the entity's LastTick and Frame, the tick count at
// the call. Each reading steps the clock 7 ms, so the stored LastTick shows
// that an advance keeps a second, fresh reading rather than the one compared.
TEST(Animation, AdvancesAfterMoreThan100msAcrossSignChangeAndWrap) {
    struct Case {
        const char* name;
        uint32_t lastTick;
        int32_t frame;
        uint32_t now;
        int32_t frameAfter;
        bool advanced;
    };
    // Elapsed time has to be an unsigned 32-bit difference: from 0xFFFFFFE2, 30 ticks before the
    // wrap, a count of 80 is 110 ms later and advances, while 60 is only 90 ms later. Read as
    // signed, 0x80000005 would seem earlier than 0.
    const Case cases[] = {
        {"first call at start-up", 0, 0, 50, 0, false},
        {"first call after 100 ms", 0, 0, 101, 1, true},
        {"exactly 100 ms later", 1000, 1, 1100, 1, false},
        {"101 ms later", 1000, 1, 1101, 2, true},
        {"frame 3 advances and wraps", 1000, 3, 1200, 0, true},
        {"frame 3 stays within 100 ms", 1000, 3, 1050, 3, false},
        {"frame above 3 wraps without advancing", 1000, 7, 1000, 0, false},
        {"across 2^31", 0x7FFFFFCEu, 1, 0x80000040u, 2, true},
        {"just below 2^31, no overflow", 0x7FFFFFF0u, 1, 0x7FFFFFFAu, 1, false},
        {"count read as negative", 0, 1, 0x80000005u, 2, true},
        {"across the wrap to zero", 0xFFFFFFE2u, 2, 80, 3, true},
        {"within 100 ms across the wrap", 0xFFFFFFE2u, 2, 60, 2, false},
    };
    for (const Case& c : cases) {
        auto world = BuiltWorld();
        FakeClock clock(c.now, 7);
        world->Clock = &clock;
        Entity& player = world->Entities[0];
        player.LastTick = static_cast<int32_t>(c.lastTick);
        player.Frame = c.frame;
        EXPECT_NO_THROW(Animation(*world, 0)) << c.name;
        EXPECT_EQ(player.Frame, c.frameAfter) << c.name;
        // Without an advance LastTick must stay as it was, even when Frame was wrapped to 0.
        const uint32_t expectedTick = c.advanced ? c.now + 7 : c.lastTick;
        EXPECT_EQ(static_cast<uint32_t>(player.LastTick), expectedTick) << c.name;
    }
}

TEST(Animation, TwoCallsWithin100msAdvanceAtMostOnce) {
    auto world = BuiltWorld();
    FakeClock clock(5000, 0);
    world->Clock = &clock;
    Animation(*world, 0);
    // The first call stored 5000, so 5100 is exactly 100 ms on and too early; 5101 is the first
    // tick that advances.
    clock.Set(5100);
    Animation(*world, 0);
    EXPECT_EQ(world->Entities[0].Frame, 1);
    clock.Set(5101);
    Animation(*world, 0);
    EXPECT_EQ(world->Entities[0].Frame, 2);
}

TEST(Animation, WithoutAClockIsAnError) {
    auto world = BuiltWorld();
    EXPECT_THROW(Animation(*world, 0), GameError);
}
