// Asking the memory system early for what a row of a rectangle will read.
// Between two frames the game sleeps, and the atlas and the picture have
// mostly left the caches by the next one: drawn cold, a square's rows wait on
// one cache line after another far longer than they take to shade. Asking a
// few rows ahead lets those waits overlap. A hint only: no value read or
// written depends on it.
#pragma once

#include "platform/raster/raster.h"
#include "platform/raster/triangle.h"

#include <cstdint>

namespace platform::raster {

// Rows ahead of the one being drawn that are asked for.
constexpr int32_t kPrefetchRows = 8;

// Asks for the target pixels firstX .. lastX of row py, to be written.
void PrefetchTargetRow(const Surface& surface, int32_t py, int32_t firstX, int32_t lastX);

// Asks for the target pixels firstX .. lastX of row py and, when tri's
// texture row is the same all along it, the texels that row reads.
void PrefetchRow(const Surface& surface, const Triangle& tri, const Texture* texture, int32_t py,
                 int32_t firstX, int32_t lastX);

} // namespace platform::raster
