/*
 * Checks the layout that BuildIt produces and the way AddBlock fills the two tables behind it.
 * Each block takes one entity record and six consecutive vertices, so entity n owns vertices 6n to
 * 6n + 5, and both counters have to move together. The last test runs the vertex table full to pin
 * down what a failed add leaves behind.
 */
#include "game/level.h"

#include <gtest/gtest.h>

#include <memory>

using namespace game;

namespace {

struct Expected {
    float x, y, tu, tv;
};

void ExpectVertex(const TLVertex& v, const Expected& e, int index) {
    EXPECT_EQ(v.x, e.x) << "vertex " << index;
    EXPECT_EQ(v.y, e.y) << "vertex " << index;
    EXPECT_EQ(v.tu, e.tu) << "vertex " << index;
    EXPECT_EQ(v.tv, e.tv) << "vertex " << index;
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.diffuse, 0xFFFFFFu);
    EXPECT_EQ(v.specular, 0u);
}

} // namespace

TEST(BuildIt, LaysOutPlayerAndEighteenBlocks) {
    auto world = std::make_unique<World>();
    BuildIt(*world);
    EXPECT_EQ(world->EntityCount, 19);
    // 19 entities of 6 vertices each: 19 * 6 = 114.
    EXPECT_EQ(world->VertexCursor, 114);

    struct Place {
        int32_t entity;
        float x, y, vTop;
    };
    // The samples are the player and the two ends of each block row: entities 1 to 9 use the atlas
    // row at 0.5, entities 10 to 18 the one at 0.75.
    for (const Place p : {Place{0, 0, 100, 0.0f}, Place{1, 50, 50, 0.5f}, Place{9, 450, 450, 0.5f},
                          Place{10, 20, 50, 0.75f}, Place{18, 180, 450, 0.75f}}) {
        EXPECT_EQ(world->Entities[p.entity].X, p.x) << p.entity;
        EXPECT_EQ(world->Entities[p.entity].Y, p.y) << p.entity;
        EXPECT_EQ(world->Vertices[6 * p.entity].tv, p.vTop) << p.entity;
        // Vertex 4 of a quad is its bottom-right corner, a quarter of the atlas below vertex 0.
        EXPECT_EQ(world->Vertices[6 * p.entity + 4].tv, p.vTop + 0.25f) << p.entity;
    }
    const Entity& block = world->Entities[18];
    EXPECT_EQ(block.Frame, 0);
    EXPECT_EQ(block.Direction, 0);
    EXPECT_FALSE(block.Jumping);
    EXPECT_EQ(world->Vertices[114].rhw, 0.0f); // nothing past the last quad
}

TEST(BuildIt, PlayerQuadIsTheFirstCellAtItsStart) {
    auto world = std::make_unique<World>();
    BuildIt(*world);
    // Two triangles: top-left, top-right, bottom-left, then top-right, bottom-right, bottom-left.
    // The centre (0, 100) gives edges 25 pixels either side.
    const Expected quad[] = {{-25, 75, 0, 0},    {25, 75, 0.25f, 0},      {-25, 125, 0, 0.25f},
                             {25, 75, 0.25f, 0}, {25, 125, 0.25f, 0.25f}, {-25, 125, 0, 0.25f}};
    for (int i = 0; i < 6; ++i) {
        ExpectVertex(world->Vertices[i], quad[i], i);
    }
}

TEST(AddBlock, UnknownTileKindHasZeroTextureCoordinates) {
    auto world = std::make_unique<World>();
    AddBlock(*world, 100, 100, 7);
    const Expected quad[] = {{75, 75, 0, 0},  {125, 75, 0, 0},  {75, 125, 0, 0},
                             {125, 75, 0, 0}, {125, 125, 0, 0}, {75, 125, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        ExpectVertex(world->Vertices[i], quad[i], i);
    }
    EXPECT_EQ(world->EntityCount, 1);
    EXPECT_EQ(world->VertexCursor, 6);
}

TEST(AddBlock, HundredFitAndTheNextFailsOnVertex601) {
    auto world = std::make_unique<World>();
    for (int i = 0; i < 100; ++i) {
        AddBlock(*world, 1, 2, 2);
    }
    EXPECT_EQ(world->VertexCursor, 600);
    EXPECT_EQ(world->Vertices[599].x, -24.0f);
    try {
        AddBlock(*world, 300, 400, 3);
        FAIL() << "the 101st block fitted";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("vertex index 601"), std::string::npos) << e.what();
    }
    // The last valid vertex index is 600, so the first corner (300 - 25, 400 - 25) is still
    // written and the second one throws. Both counters keep their old values because they move
    // only after the whole quad is stored.
    EXPECT_EQ(world->Vertices[600].x, 275.0f); // stored before the fault
    EXPECT_EQ(world->Vertices[600].y, 375.0f);
    EXPECT_EQ(world->EntityCount, 100);
    EXPECT_EQ(world->VertexCursor, 600);
    EXPECT_EQ(world->Entities[100].X, 0.0f); // never registered
}
