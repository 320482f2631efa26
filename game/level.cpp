/*
 * Lays out the level by appending squares to the world: each quad goes in at VertexCursor and its
 * position at EntityCount. Starting from zero, the counters advance by 6 and 1 together, so entity
 * n owns vertices 6n to 6n+5, where UpdateSprite later rewrites it.
 */
#include "game/level.h"

#include "game/checked.h"
#include "game/quad.h"

namespace game {

namespace {

constexpr float kPlayerX = 0;
constexpr float kPlayerY = 100;
constexpr int32_t kRunLength = 9;
constexpr int32_t kStairStep = 50;  // the staircase: (50i, 50i)
constexpr int32_t kStoneStepX = 20; // the second run: (20i, 50i)
constexpr int32_t kStoneStepY = 50;

constexpr float kCell = 0.25f; // one atlas cell in texture units

} // namespace

CellRect TileCell(int32_t TileKind) {
    switch (TileKind) {
    case kTilePlayer:
        return {0.0f, kCell, 0.0f, 0.25f};
    case kTileBlock:
        return {0.0f, kCell, 0.5f, 0.75f};
    case kTileStone:
        return {0.0f, kCell, 0.75f, 1.0f};
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void AddBlock(World& world, float X, float Y, int32_t TileKind) {
    WriteQuad(world, world.VertexCursor, X, Y, TileCell(TileKind));
    Entity& entity = world.Entities[world.EntityCount];
    entity.X = X;
    entity.Y = Y;
    // The counters move only after both writes succeed, so a subscript error leaves them as they
    // were.
    world.VertexCursor = CheckedAdd(world.VertexCursor, 6);
    world.EntityCount = CheckedAdd(world.EntityCount, 1);
}

void BuildIt(World& world) {
    // The player must come first: Physics moves entity 0 and tests entities from 1 up as supports.
    AddBlock(world, kPlayerX, kPlayerY, kTilePlayer);
    for (int32_t i = 1; i <= kRunLength; Increment(i)) {
        const auto step = static_cast<float>(CheckedMul(kStairStep, i));
        AddBlock(world, step, step, kTileBlock);
    }
    // Runs from (20, 50) to (180, 450), bringing an empty world to 19 entities and 114 vertices.
    for (int32_t i = 1; i <= kRunLength; Increment(i)) {
        AddBlock(world, static_cast<float>(CheckedMul(kStoneStepX, i)),
                 static_cast<float>(CheckedMul(kStoneStepY, i)), kTileStone);
    }
}

} // namespace game
