// The colour of one covered pixel by the plain rules, one channel at a time:
// texture read, stage-0 colour and alpha operations, then blending over the
// target. Used for every pixel on the reference path, and on the fast path for
// states the span code does not handle.
#pragma once

#include "platform/raster/raster.h"
#include "platform/raster/triangle.h"

#include <cstdint>

namespace platform::raster {

// The new value of target pixel (px, py), which holds dst. texture may be null.
uint32_t ShadePixel(const Triangle& tri, const Texture* texture, const State& state, int32_t px,
                    int32_t py, uint32_t dst);

} // namespace platform::raster
