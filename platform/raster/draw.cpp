#include "platform/raster/coverage.h"
#include "platform/raster/draw_path.h"
#include "platform/raster/pixel.h"
#include "platform/raster/shade.h"
#include "platform/raster/span.h"
#include "platform/raster/triangle.h"

#include <algorithm>

namespace platform::raster {
namespace {

// True when the call's arguments can be drawn with.
bool Drawable(const Surface& surface, const Vertex* vertices, int32_t triangleCount,
              const Texture* texture, const State& state) {
    return FindSurfaceProblem(surface) == nullptr &&
           (texture == nullptr || FindTextureProblem(*texture) == nullptr) &&
           FindStateProblem(state) == nullptr && triangleCount >= 0 &&
           (vertices != nullptr || triangleCount == 0);
}

uint32_t* RowOf(Surface& surface, int32_t py) {
    return surface.pixels + static_cast<int64_t>(py) * surface.pitch;
}

// Every pixel of the bounding box tested and shaded by the plain rules.
void DrawReference(Surface& surface, const Triangle& tri, const Texture* texture,
                   const State& state) {
    ForEachCoveredPixel(tri, [&](int32_t px, int32_t py) {
        uint32_t& dst = RowOf(surface, py)[px];
        dst = ShadePixel(tri, texture, state, px, py, dst);
    });
}

// Exact spans, shaded by the span code when the state allows it.
void DrawFast(Surface& surface, const Triangle& tri, const Texture* texture, const State& state) {
    FastSpan fast;
    if (PrepareFastSpan(tri, texture, state, fast)) {
        ForEachSpan(tri, [&](int32_t py, int32_t firstX, int32_t lastX) {
            DrawFastSpan(fast, tri, RowOf(surface, py), py, firstX, lastX);
        });
        return;
    }
    ForEachSpan(tri, [&](int32_t py, int32_t firstX, int32_t lastX) {
        uint32_t* row = RowOf(surface, py);
        for (int32_t px = firstX; px <= lastX; ++px) {
            row[px] = ShadePixel(tri, texture, state, px, py, row[px]);
        }
    });
}

// Narrows the triangle's pixel bounds to `clip` (after its planes were fitted,
// so no value changes); false when nothing is left.
bool ClipBounds(const Rect& clip, Triangle& tri) {
    tri.minX = std::max(tri.minX, clip.x1);
    tri.minY = std::max(tri.minY, clip.y1);
    tri.maxX = std::min(tri.maxX, clip.x2 - 1);
    tri.maxY = std::min(tri.maxY, clip.y2 - 1);
    return tri.minX <= tri.maxX && tri.minY <= tri.maxY;
}

} // namespace

HRESULT DrawTriangles(Surface& surface, const Vertex* vertices, int32_t triangleCount,
                      const Texture* texture, const State& state, DrawPath path, const Rect* clip) {
    if (!Drawable(surface, vertices, triangleCount, texture, state)) {
        return D3DERR_INVALIDCALL;
    }
    for (int64_t i = 0; i < triangleCount; ++i) {
        const Vertex* v = vertices + 3 * i;
        Triangle tri;
        if (!SetUpTriangle(v[0], v[1], v[2], texture, state, surface.width, surface.height, clip,
                           tri)) {
            continue;
        }
        if (clip != nullptr && !ClipBounds(*clip, tri)) {
            continue;
        }
        if (path == DrawPath::Reference) {
            DrawReference(surface, tri, texture, state);
        } else {
            DrawFast(surface, tri, texture, state);
        }
    }
    return D3D_OK;
}

HRESULT DrawTriangleList(Surface& surface, const Vertex* vertices, int32_t triangleCount,
                         const Texture* texture, const State& state) {
    return DrawTriangles(surface, vertices, triangleCount, texture, state, DrawPath::Fast);
}

HRESULT DrawTriangleListClipped(Surface& surface, const Vertex* vertices, int32_t triangleCount,
                                const Texture* texture, const State& state, const Rect& clip) {
    return DrawTriangles(surface, vertices, triangleCount, texture, state, DrawPath::Fast, &clip);
}

HRESULT Clear(Surface& surface, uint32_t color) {
    if (FindSurfaceProblem(surface) != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t value = color | kOpaque;
    if (surface.pitch == surface.width) {
        FillPixels(surface.pixels, int64_t{surface.width} * surface.height, value);
        return D3D_OK;
    }
    for (int32_t py = 0; py < surface.height; ++py) {
        FillPixels(RowOf(surface, py), surface.width, value);
    }
    return D3D_OK;
}

} // namespace platform::raster
