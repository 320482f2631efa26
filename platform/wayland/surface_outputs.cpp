#include "platform/wayland/surface_outputs.h"

#include <algorithm>

namespace platform {

namespace {

const OutputFacts* Find(std::span<const OutputFacts> known, uint32_t name) {
    const auto found = std::find_if(known.begin(), known.end(), [name](const OutputFacts& facts) {
        return facts.name == name;
    });
    return found != known.end() ? &*found : nullptr;
}

} // namespace

// Moves `name` to the end: the output entered last.
void SurfaceOutputs::Enter(uint32_t name) {
    Leave(name);
    on_.push_back(name);
}

void SurfaceOutputs::Leave(uint32_t name) {
    on_.erase(std::remove(on_.begin(), on_.end(), name), on_.end());
}

// The largest scale of the known outputs it is on, and the rate of the last
// entered; on none of them, the largest scale of all and the first's rate.
Placement SurfaceOutputs::Place(std::span<const OutputFacts> known) const {
    Placement placement;
    bool onAny = false;
    for (const uint32_t name : on_) {
        const OutputFacts* facts = Find(known, name);
        if (facts == nullptr) {
            continue;
        }
        placement.scale = onAny ? std::max(placement.scale, facts->scale) : facts->scale;
        placement.output = name;
        placement.refreshMilliHertz = facts->refreshMilliHertz;
        onAny = true;
    }
    if (onAny || known.empty()) {
        return placement;
    }
    placement.refreshMilliHertz = known.front().refreshMilliHertz;
    for (const OutputFacts& facts : known) {
        placement.scale = std::max(placement.scale, facts.scale);
    }
    return placement;
}

} // namespace platform
