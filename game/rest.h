// When the world is at rest. Every rule of a pass (gravity, the jump, the
// walk and its animation) reads only the world and the keys held, so a pass
// that leaves every table exactly as it found it, with no key held, is a pass
// that every later one repeats until a key changes: the figure stands still
// on the floor or a block, no jump under way. The loop then need not run
// passes until something happens.
#pragma once

#include "game/world.h"

namespace game {

// Whether `after`, the world at the end of a pass, equals `before`, the world
// at its start, table for table and bit for bit, with no key held.
bool AtRest(const World& before, const World& after);

// Whether any key is down: no pass is at rest then, nor the pass after the
// keys go up (its keys differ from the pass before).
bool KeyHeld(const World& world);

// Makes `copy` the same world as `world`, for the next AtRest.
void Remember(const World& world, World& copy);

} // namespace game
