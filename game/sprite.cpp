// The frame clock compares 32-bit tick counts by their difference modulo 2^32,
// so the walk keeps animating when the count passes 2^31 (about 24.9 days of
// up-time, where a signed comparison would freeze it) and when it wraps to zero
// (49.7 days), and no sum can overflow.
#include "game/sprite.h"

#include "game/checked.h"
#include "game/level.h"
#include "game/quad.h"

namespace game {

namespace {

constexpr float kFrameTop = 0.0f;
constexpr float kFrameBottom = 0.25f;

// The world's tick count, or an error when the world was given no clock.
uint32_t ReadTicks(World& world) {
    if (world.Clock == nullptr) {
        throw GameError("No tick count", "the world has no clock", "Animation");
    }
    return world.Clock->TickCount();
}

} // namespace

void Animation(World& world, int16_t i) {
    const uint32_t now = ReadTicks(world);
    Entity& entity = world.Entities[i];
    const uint32_t elapsed = now - static_cast<uint32_t>(entity.LastTick);
    if (elapsed > kFrameInterval) {
        // The frame's start is the moment it advanced: a second, fresh reading, not `now`.
        entity.LastTick = static_cast<int32_t>(ReadTicks(world));
        entity.Frame = CheckedAdd(entity.Frame, 1);
    }
    if (entity.Frame > 3) {
        entity.Frame = 0;
    }
}

void UpdateSprite(World& world, int32_t i) {
    const Entity& entity = world.Entities[i];
    const float u = Narrow(static_cast<double>(entity.Frame) / 4);
    const float uL = Narrow(static_cast<double>(u) - 0.25);
    const int32_t base = CheckedMul(6, i);
    if (entity.Direction == 0) {
        // Before the first walk the figure shows the picture it was built with,
        // but where it is: falling from its start and standing on the floor.
        WriteQuad(world, base, entity.X, entity.Y, TileCell(kTilePlayer));
    } else if (entity.Direction == 1) {
        WriteQuad(world, base, entity.X, entity.Y, {uL, u, kFrameTop, kFrameBottom});
    } else if (entity.Direction == -1) {
        WriteQuad(world, base, entity.X, entity.Y, {u, uL, kFrameTop, kFrameBottom});
    }
}

} // namespace game
