// The keys, once per pass: W starts a jump, A and D walk with the animation.
#pragma once

#include "game/world.h"

namespace game {

// Applies the held keys to the player and rewrites its quad. Called by the
// game loop after Physics and before RenderMe; reads KeyDown only.
void Controlme(World& world);

} // namespace game
