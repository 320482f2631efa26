// Gravity, the jump and landing, once per pass, for the player.
//
// The player is supported by the floor line (Y > 460) or by a block top: its
// centre strictly inside the block's width and its bottom edge strictly
// within the 5 pixels below the block's top edge. Unsupported, it falls 0.5
// pixels a pass; a jump lifts it by JumpSpeed, which starts at 1.5 and loses
// 0.006 a pass. A jump ends only when the player is supported with W up.
// There is no side or underside collision: the player passes through blocks.
#pragma once

#include "game/world.h"

namespace game {

// Moves the player vertically. Called first in every pass of the game loop.
void Physics(World& world);

} // namespace game
