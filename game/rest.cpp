#include "game/rest.h"

#include <cstring>

namespace game {

namespace {

// Whether two tables hold the same bytes in every slot: bit for bit, so a
// float that changed at all (even 0 to -0) counts, and padding that a pass
// never writes stays as Remember copied it.
template <typename Table> bool SameTable(const Table& a, const Table& b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison,cert-exp42-c,cert-flp37-c)
    return std::memcmp(a.data(), b.data(), sizeof(*a.data()) * Table::kSize) == 0;
}

} // namespace

bool KeyHeld(const World& world) {
    for (int32_t k = 0; k < kKeyCodes; ++k) {
        if (world.KeyDown[k]) {
            return true;
        }
    }
    return false;
}

bool AtRest(const World& before, const World& after) {
    return before.EntityCount == after.EntityCount && before.VertexCursor == after.VertexCursor &&
           before.Running == after.Running && SameTable(before.Entities, after.Entities) &&
           SameTable(before.Vertices, after.Vertices) && SameTable(before.KeyDown, after.KeyDown) &&
           !KeyHeld(after);
}

// A byte copy, so that the padding inside an entity is copied too and only
// what a pass writes can differ.
void Remember(const World& world, World& copy) {
    static_assert(std::is_trivially_copyable_v<World>);
    std::memcpy(static_cast<void*>(&copy), &world, sizeof(World));
}

} // namespace game
