/*
 * Fills in a vertex, fixing the fields its callers cannot choose.
 */
#include "game/world.h"

namespace game {

TLVertex WrapVertex(float X, float y, uint32_t Color, float tu, float tv) {
    return TLVertex{X, y, 0.0f, 1.0f, Color, 0, tu, tv};
}

} // namespace game
