#include "platform/raster/coverage.h"
#include "platform/raster/draw_path.h"
#include "platform/raster/pixel.h"
#include "platform/raster/prefetch.h"
#include "platform/raster/rect_pair.h"
#include "platform/raster/shade.h"
#include "platform/raster/span.h"
#include "platform/raster/triangle.h"

#include <algorithm>

namespace platform::raster {
namespace {

// True when the call's arguments can be drawn with.
bool Drawable(const Surface& surface, const Vertex* vertices, int32_t triangleCount,
              const Texture* texture, const State& state) {
    // A null texture passes, and so do null vertices when the count is zero, since the draw loop
    // then never reads them.
    return FindSurfaceProblem(surface) == nullptr &&
           (texture == nullptr || FindTextureProblem(*texture) == nullptr) &&
           FindStateProblem(state) == nullptr && triangleCount >= 0 &&
           (vertices != nullptr || triangleCount == 0);
}

uint32_t* RowOf(Surface& surface, int32_t py) {
    // Pitch has no upper limit, so the product needs 64 bits: row 16383 at pitch 200000 starts at
    // pixel 3276600000, past the int32_t range.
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

// Shades the spans `spans` gives (a function taking a span function) by the
// span code when the state allows it, else pixel by pixel by the plain rules.
template <typename Spans>
void DrawSpans(Surface& surface, const Triangle& tri, const Texture* texture, const State& state,
               Spans&& spans) {
    FastSpan fast;
    if (PrepareFastSpan(tri, texture, state, fast)) {
        spans([&](int32_t py, int32_t firstX, int32_t lastX) {
            DrawFastSpan(fast, tri, RowOf(surface, py), py, firstX, lastX);
        });
        return;
    }
    spans([&](int32_t py, int32_t firstX, int32_t lastX) {
        uint32_t* row = RowOf(surface, py);
        for (int32_t px = firstX; px <= lastX; ++px) {
            row[px] = ShadePixel(tri, texture, state, px, py, row[px]);
        }
    });
}

// Exact spans, shaded by the span code when the state allows it.
void DrawFast(Surface& surface, const Triangle& tri, const Texture* texture, const State& state) {
    DrawSpans(surface, tri, texture, state, [&](auto&& span) { ForEachSpan(tri, span); });
}

// The pixels of a rectangle pair (rect_pair.h), one span a row, shaded with
// the planes of tri, either of the two.
void DrawRectangle(Surface& surface, const Triangle& tri, const Rect& pixels,
                   const Texture* texture, const State& state) {
    const int32_t firstX = pixels.x1, lastX = pixels.x2 - 1;
    for (int32_t py = pixels.y1; py < std::min(pixels.y1 + kPrefetchRows, pixels.y2); ++py) {
        PrefetchRow(surface, tri, texture, py, firstX, lastX);
    }
    DrawSpans(surface, tri, texture, state, [&](auto&& span) {
        for (int32_t py = pixels.y1; py < pixels.y2; ++py) {
            if (py + kPrefetchRows < pixels.y2) {
                PrefetchRow(surface, tri, texture, py + kPrefetchRows, firstX, lastX);
            }
            span(py, firstX, lastX);
        }
    });
}

// Narrows the triangle's pixel bounds to `clip` (after its planes were fitted,
// so no value changes); false when nothing is left.
bool ClipBounds(const Rect& clip, Triangle& tri) {
    // Bounds are inclusive but the clip's x2 and y2 are not, hence the - 1. Columns 5 to 30 under
    // x1 = 10, x2 = 20 become 10 to 19. With x1 = x2 = 10 they become 10 to 9, which is reported
    // as empty. The bounds only ever shrink, so a clip larger than the surface cannot push drawing
    // outside it.
    tri.minX = std::max(tri.minX, clip.x1);
    tri.minY = std::max(tri.minY, clip.y1);
    tri.maxX = std::min(tri.maxX, clip.x2 - 1);
    tri.maxY = std::min(tri.maxY, clip.y2 - 1);
    return tri.minX <= tri.maxX && tri.minY <= tri.maxY;
}

// One draw call's triangles and what they are drawn with.
struct TriangleList {
    Surface& surface;
    const Vertex* vertices;
    const Texture* texture;
    const State& state;
    const Rect* clip;
};

// Sets up triangle i of the list; false when it draws nothing.
bool SetUp(const TriangleList& list, int32_t i, Triangle& tri) {
    const Vertex* v = list.vertices + 3 * static_cast<int64_t>(i);
    return SetUpTriangle(v[0], v[1], v[2], list.texture, list.state, list.surface.width,
                         list.surface.height, list.clip, tri);
}

// Draws one set-up triangle, within the clip, along path.
void DrawOne(const TriangleList& list, Triangle& tri, DrawPath path) {
    if (list.clip != nullptr && !ClipBounds(*list.clip, tri)) {
        return;
    }
    if (path == DrawPath::Reference) {
        DrawReference(list.surface, tri, list.texture, list.state);
    } else {
        DrawFast(list.surface, tri, list.texture, list.state);
    }
}

// Draws two set-up triangles in order on the fast path: as one rectangle
// when they are one (rect_pair.h), else one after the other.
void DrawPair(const TriangleList& list, Triangle& first, Triangle& second) {
    Rect pixels;
    if (!FindRectanglePair(first, second, list.surface.width, list.surface.height, pixels)) {
        DrawOne(list, first, DrawPath::Fast);
        DrawOne(list, second, DrawPath::Fast);
        return;
    }
    if (list.clip != nullptr) {
        pixels = {std::max(pixels.x1, list.clip->x1), std::max(pixels.y1, list.clip->y1),
                  std::min(pixels.x2, list.clip->x2), std::min(pixels.y2, list.clip->y2)};
    }
    if (pixels.x1 < pixels.x2 && pixels.y1 < pixels.y2) {
        DrawRectangle(list.surface, second, pixels, list.texture, list.state);
    }
}

} // namespace

HRESULT DrawTriangles(Surface& surface, const Vertex* vertices, int32_t triangleCount,
                      const Texture* texture, const State& state, DrawPath path, const Rect* clip) {
    if (!Drawable(surface, vertices, triangleCount, texture, state)) {
        return D3DERR_INVALIDCALL;
    }
    const TriangleList list{surface, vertices, texture, state, clip};
    for (int32_t i = 0; i < triangleCount;) {
        Triangle first;
        const bool drawn = SetUp(list, i, first);
        if (path == DrawPath::Fast && drawn && i + 1 < triangleCount) {
            Triangle second;
            if (SetUp(list, i + 1, second)) {
                DrawPair(list, first, second);
            } else {
                DrawOne(list, first, path);
            }
            i += 2;
            continue;
        }
        if (drawn) {
            DrawOne(list, first, path);
        }
        ++i;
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
    // A part of the picture: its rows are apart, so they are asked for ahead.
    for (int32_t py = 0; py < std::min(kPrefetchRows, surface.height); ++py) {
        PrefetchTargetRow(surface, py, 0, surface.width - 1);
    }
    for (int32_t py = 0; py < surface.height; ++py) {
        if (py + kPrefetchRows < surface.height) {
            PrefetchTargetRow(surface, py + kPrefetchRows, 0, surface.width - 1);
        }
        FillPixels(RowOf(surface, py), surface.width, value);
    }
    return D3D_OK;
}

} // namespace platform::raster
