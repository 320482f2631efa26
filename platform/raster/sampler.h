// Texture reads by the plain rules, one channel at a time: the reference the
// fast span code must match. Positions are 16.16 texel positions from the
// triangle's s and t planes (s = u * width - 0.5).
#pragma once

#include "platform/raster/raster.h"

#include <cstdint>

namespace platform::raster {

// Maps a texel index onto 0 .. size - 1 by the address mode (size a power of two).
int64_t AddressTexel(int64_t index, int32_t size, Address mode);

// The texel nearest (s, t): column floor(u * width), row floor(v * height).
uint32_t SamplePoint(const Texture& texture, const State& state, int64_t s, int64_t t);

// The 2x2 texels around (s, t) blended with 8-bit weights.
uint32_t SampleLinear(const Texture& texture, const State& state, int64_t s, int64_t t);

} // namespace platform::raster
