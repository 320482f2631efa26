#include "game/physics.h"

#include "game/checked.h"

namespace game {

namespace {

constexpr float kFloorLine = 460.0f;
// How far the player's centre is above a block's centre (y grows downward):
// kFeetOnTop with its feet on the block's top edge (the two half sizes), and
// kLandingDepth with its feet 5 pixels into the block, the deepest a landing
// is caught.
constexpr float kFeetOnTop = 50.0f;
constexpr float kLandingDepth = 45.0f;
constexpr double kFallStep = 0.5;
constexpr double kJumpDecay = 0.006;

// Whether the block at `block` holds up a player centred on (X, Y).
bool RestsOn(const Entity& block, float X, float Y) {
    return Finite(block.X + kHalfSize) > X && Finite(block.X - kHalfSize) < X &&
           Finite(block.Y - kLandingDepth) > Y && Finite(block.Y - kFeetOnTop) < Y;
}

// Whether the player is held up this pass by the floor or any block.
bool Supported(const World& world, const Entity& player) {
    bool grounded = player.Y > kFloorLine;
    const int32_t lastBlock = CheckedAdd(world.EntityCount, -1);
    for (int32_t j = 1; j <= lastBlock; Increment(j)) {
        if (RestsOn(world.Entities[j], player.X, player.Y)) {
            grounded = true;
        }
    }
    return grounded;
}

// One pass of gravity and jump for entity i.
void Move(World& world, int32_t i) {
    Entity& entity = world.Entities[i];
    entity.Grounded = Supported(world, entity);
    if (!world.KeyDown[DIK_W] && entity.Grounded) {
        entity.Jumping = false;
    }
    if (!entity.Grounded) {
        entity.Y = Narrow(static_cast<double>(entity.Y) + kFallStep);
    }
    if (entity.Jumping) {
        entity.Y = Finite(entity.Y - entity.JumpSpeed);
    }
    if (entity.JumpSpeed > 0) {
        entity.JumpSpeed = Narrow(static_cast<double>(entity.JumpSpeed) - kJumpDecay);
    }
}

} // namespace

void Physics(World& world) {
    constexpr int32_t kLastMover = 0; // only the player moves
    for (int32_t i = 0; i <= kLastMover; Increment(i)) {
        Move(world, i);
    }
}

} // namespace game
