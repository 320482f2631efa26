/*
 * Turns the held keys into jump state, sideways movement and facing, then rewrites the player's
 * quad to match.
 */
#include "game/controls.h"

#include "game/checked.h"
#include "game/sprite.h"

namespace game {

namespace {

constexpr float kJumpStart = 1.5f; // upward speed a jump starts with
constexpr double kWalkStep = 0.5;  // pixels per pass

} // namespace

void Controlme(World& world) {
    Entity& player = world.Entities[0];
    // While Jumping is set, holding W cannot reset JumpSpeed in mid-air.
    if (world.KeyDown[DIK_W] && !player.Jumping) {
        player.Jumping = true;
        player.JumpSpeed = kJumpStart;
    }
    if (world.KeyDown[DIK_A]) {
        player.X = Narrow(static_cast<double>(player.X) - kWalkStep);
        player.Direction = -1;
        Animation(world, 0);
    }
    if (world.KeyDown[DIK_D]) {
        player.X = Narrow(static_cast<double>(player.X) + kWalkStep);
        player.Direction = 1;
        Animation(world, 0);
    }
    // Needed even with no key held, since Physics may have moved the player.
    UpdateSprite(world, 0);
}

} // namespace game
