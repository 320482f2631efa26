// The two ways of drawing a triangle list, for tests that hold the fast path
// to the reference: Reference walks every pixel of each bounding box and
// shades it by the plain per-channel rules; Fast walks exact spans and uses the
// span code wherever the state allows. Both must give the same pixels.
#pragma once

#include "platform/raster/raster.h"

namespace platform::raster {

enum class DrawPath { Fast, Reference };

// DrawTriangleList, along the given path, touching only pixels inside `clip`
// when it is given.
HRESULT DrawTriangles(Surface& surface, const Vertex* vertices, int32_t triangleCount,
                      const Texture* texture, const State& state, DrawPath path,
                      const Rect* clip = nullptr);

} // namespace platform::raster
