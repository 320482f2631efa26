/*
 * Checks the ground the game code stands on: the vertex helper, the zeroed World, its
 * bounds-checked tables and the checked arithmetic. Faults in these must surface as a GameError
 * whose Kind and text tell them apart, so the tests compare the wording as well as the fact of the
 * throw.
 */
#include "game/checked.h"
#include "game/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

using namespace game;

TEST(WrapVertex, CopiesEveryFieldAndFillsZAndRhw) {
    const TLVertex v = WrapVertex(10, 20, 0xFFFFFF, 0.25f, 0.5f);
    EXPECT_EQ(v.x, 10.0f);
    EXPECT_EQ(v.y, 20.0f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.diffuse, 0x00FFFFFFu);
    EXPECT_EQ(v.specular, 0u);
    EXPECT_EQ(v.tu, 0.25f);
    EXPECT_EQ(v.tv, 0.5f);
}

TEST(WrapVertex, CopiesFloatsBitForBit) {
    const float negativeZero = -0.0f;
    const TLVertex v = WrapVertex(negativeZero, 1e-40f, 0, 0, 0);
    // -0.0f == 0.0f holds, so only the sign bit shows that the sign was kept.
    EXPECT_TRUE(std::signbit(v.x));
    EXPECT_EQ(v.y, 1e-40f); // a denormal survives
}

// The world is built over bytes that are not zero and default-initialised (no
// value-initialisation to zero it first), so only its own initialisers can
// make every table and field zero.
TEST(World, StartsAllZero) {
    alignas(World) static unsigned char storage[sizeof(World)];
    std::memset(storage, 0xA5, sizeof storage);
    // Without parentheses after World, placement new runs only the type's own initialisers;
    // World() could zero the memory first and hide a field that lacks one.
    World* world = new (storage) World;
    EXPECT_EQ(world->EntityCount, 0);
    EXPECT_EQ(world->VertexCursor, 0);
    EXPECT_FALSE(world->Running);
    EXPECT_EQ(world->Clock, nullptr);
    for (int32_t k = 0; k < kKeyCodes; ++k) {
        EXPECT_FALSE(world->KeyDown[k]) << k;
    }
    for (int32_t n = 0; n < kEntitySlots; ++n) {
        const Entity& e = world->Entities[n];
        EXPECT_TRUE(e.X == 0.0f && e.Y == 0.0f && e.LastTick == 0 && e.Frame == 0 &&
                    e.Direction == 0 && !e.Jumping && e.JumpSpeed == 0.0f && !e.Grounded)
            << "entity " << n;
    }
    static const unsigned char zeroBytes[sizeof(TLVertex) * kVertexSlots] = {};
    // A byte comparison covers all fields of the whole vertex table at once and, unlike ==, would
    // also notice a negative zero.
    EXPECT_EQ(std::memcmp(world->Vertices.data(), zeroBytes, sizeof zeroBytes), 0);
    // An object made by placement new is not destroyed on its own, so the destructor is called by
    // hand; the storage itself is static.
    world->~World();
}

TEST(World, SubscriptOutOfRangeNamesTableIndexAndPlace) {
    World world;
    struct Case {
        int32_t index;
        bool fails;
    };
    // The vertex table has 601 slots, so 600 is the last good index and 601 the first bad one.
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{600, false}, Case{601, true},
                         Case{std::numeric_limits<int32_t>::min(), true}}) {
        if (!c.fails) {
            EXPECT_NO_THROW(world.Vertices[c.index]) << c.index;
            continue;
        }
        try {
            world.Vertices[c.index].x = 1;
            ADD_FAILURE() << "no error for vertex " << c.index;
        } catch (const GameError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.Kind(), "Subscript out of range");
            EXPECT_NE(what.find("vertex index " + std::to_string(c.index)), std::string::npos)
                << what;
            // The message names this file, so the place reported is where the subscript was used,
            // not where the table is defined.
            EXPECT_NE(what.find("world_test.cpp"), std::string::npos) << what;
        }
    }
    EXPECT_THROW(world.Entities[101], GameError);
    EXPECT_THROW(world.KeyDown[256], GameError);
}

TEST(Checked, OverflowAndFloatFaultsAreErrors) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(CheckedAdd(max - 1, 1), max);
    EXPECT_THROW(CheckedAdd(max, 1), GameError);
    // max / 5 is 429496729, and six times that is 2576980374, above the int32_t limit of
    // 2147483647.
    EXPECT_THROW(CheckedMul(6, max / 5), GameError);
    EXPECT_EQ(CheckedMul(6, 100), 600);

    struct Case {
        double value;
        const char* kind;
    };
    // 1e39 is an ordinary double but lies beyond the largest float, about 3.4e38, so it counts as
    // a different fault from a value that is already infinite.
    for (const Case c :
         {Case{std::numeric_limits<double>::quiet_NaN(), "Invalid floating-point operation"},
          Case{std::numeric_limits<double>::infinity(), "Floating-point overflow"},
          Case{1e39, "Overflow"}, Case{-1e39, "Overflow"}}) {
        try {
            Narrow(c.value);
            ADD_FAILURE() << c.value;
        } catch (const GameError& e) {
            EXPECT_EQ(e.Kind(), c.kind) << c.value;
        }
    }
    EXPECT_EQ(Narrow(0.1), 0.1f); // rounded to the nearest float
    // The product is a float expression, so it reaches Finite as infinity.
    EXPECT_THROW(Finite(std::numeric_limits<float>::max() * 2.0f), GameError);
}
