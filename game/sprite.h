// The player's picture: the walk frame advancing on a 100 ms clock, and the
// quad rewritten from position, frame and facing.
//
// Walk frame f shows the atlas's row 0 from u = f/4 - 0.25 to f/4: frames 1,
// 2 and 3 show columns 0, 1 and 2, and frame 0 spans u -0.25 .. 0, which the
// device's wrap addressing reads as column 3. So walking cycles the columns
// 0, 1, 2, 3 as Frame runs 1, 2, 3, 0.
#pragma once

#include "game/world.h"

#include <cstdint>

namespace game {

// Milliseconds that must pass before the walk frame advances again.
constexpr uint32_t kFrameInterval = 100;

// Advances entity i's walk frame when more than 100 ms have passed since it
// last did, and wraps a frame above 3 to 0. Called by Controlme while a walk
// key is held.
void Animation(World& world, int16_t i);

// Rewrites entity i's quad (vertices 6i .. 6i+5) from its position, frame and
// facing, mirrored when it faces left. Before the first walk (Direction 0) it
// is the picture BuildIt gave it, at the entity's place; any other Direction
// leaves the quad alone.
// Called by Controlme every pass.
void UpdateSprite(World& world, int32_t i);

} // namespace game
