// The software rasterizer: triangles of pre-transformed vertices drawn into an
// X8R8G8B8 pixel buffer by the old graphics API's rules.
//
// Coverage: pixel centres sit on integer coordinates; vertex positions are
// snapped to 1/16 pixel; a pixel is covered when its centre is inside the
// triangle, and a centre exactly on an edge belongs to the triangle only when
// that edge is a top or a left edge. Two triangles that share an edge therefore
// cover each pixel along it exactly once.
//
// Texturing: u and v are interpolated linearly in screen space at the pixel
// centre (rhw plays no part). Linear filtering reads texel position
// s = u * width - 0.5, t = v * height - 0.5 and blends the 2x2 texels around it
// with 8-bit weights (the top 8 bits of the fraction); point filtering reads
// texel floor(u * width). Addressing is applied to each texel index after the
// position is found.
//
// Arithmetic, per 8-bit channel, every division rounded to nearest:
//   bilinear   each of the two columns first: (top * (256 - fy) + bottom * fy
//              + 128) >> 8, then the same between the columns with fx
//   modulate   (a * b + 127) / 255
//   blend      min(255, (src * srcFactor + dst * dstFactor + 127) / 255),
//              factors 0..255; the target's own alpha reads as 255
// The unused top byte of the target is written as 0xFF by Clear and by every
// pixel a draw writes, so the buffer can also be shown as opaque ARGB.
//
// Positions must lie within +-2^20 pixels (the guard band) and be finite; a
// triangle with any other vertex is not drawn. Texture positions are limited to
// +-2^20 texels (after wrap or mirror has removed whole periods); NaN reads as 0.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <type_traits>

namespace platform::raster {

// One transformed, lit vertex: the 32-byte layout of vertex format 0x1C4
// (position with rhw, diffuse, specular, one pair of texture coordinates).
struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
static_assert(sizeof(Vertex) == 32);
static_assert(std::is_standard_layout_v<Vertex>);

// A target of X8R8G8B8 pixels; pitch counts pixels from one row to the next.
struct Surface {
    uint32_t* pixels;
    int32_t width, height, pitch;
};

// A read-only A8R8G8B8 image; width and height are powers of two, rows packed.
struct Texture {
    const uint32_t* texels;
    int32_t width, height;
};

enum class Blend : uint8_t {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
};
enum class Cull : uint8_t { None, Clockwise, CounterClockwise };
enum class Filter : uint8_t { Point, Linear };
enum class Address : uint8_t { Wrap, Clamp, Mirror };
enum class TextureOp : uint8_t { Disable, SelectArg1, SelectArg2, Modulate };
enum class TextureArg : uint8_t { Texture, Diffuse, Current };

// Everything that decides how a triangle is drawn. Default-constructed, it is
// the old device's state after creation: no blending (One, Zero), clockwise
// triangles kept and counter-clockwise ones culled, point filtering, wrap
// addressing, colour = texture x current, alpha = texture. On stage 0
// "current" is the interpolated diffuse colour; a colour or alpha op of
// Disable passes the diffuse value through untouched.
struct State {
    bool blendEnable = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    Cull cull = Cull::CounterClockwise;
    Filter minFilter = Filter::Point;
    Filter magFilter = Filter::Point;
    Address addressU = Address::Wrap;
    Address addressV = Address::Wrap;
    TextureOp colorOp = TextureOp::Modulate;
    TextureArg colorArg1 = TextureArg::Texture;
    TextureArg colorArg2 = TextureArg::Current;
    TextureOp alphaOp = TextureOp::SelectArg1;
    TextureArg alphaArg1 = TextureArg::Texture;
    TextureArg alphaArg2 = TextureArg::Current;

    friend bool operator==(const State&, const State&) = default;
};

// A rectangle of pixels: x1 <= x < x2, y1 <= y < y2.
struct Rect {
    int32_t x1, y1, x2, y2;
};

// Largest surface side accepted, and the largest texture side.
constexpr int32_t kMaxSurfaceSide = 16384;
constexpr int32_t kMaxTextureSide = 32768;

// Names what is wrong with a surface, or returns nullptr when it can be drawn
// into. Called by the device when it creates a target, and by Clear and draws.
const char* FindSurfaceProblem(const Surface& surface);

// Names what is wrong with a texture, or returns nullptr when it can be read.
const char* FindTextureProblem(const Texture& texture);

// Names a State field holding a value outside its enumeration, or nullptr.
const char* FindStateProblem(const State& state);

// Fills the whole surface with color (top byte forced to 0xFF). Called by the
// device's Clear. Returns D3DERR_INVALIDCALL, writing nothing, when
// FindSurfaceProblem names a problem.
HRESULT Clear(Surface& surface, uint32_t color);

// Draws triangleCount triangles from vertices[0 .. 3 * triangleCount - 1] in
// order, each blended over what is already there. texture may be null (it then
// reads as opaque white). Called by the device's DrawPrimitive with vertices it
// has checked to be in range; calls nothing back. Returns D3DERR_INVALIDCALL,
// writing nothing, for a bad surface, texture or state, a negative count or
// null vertices with a positive count; D3D_OK otherwise. Never writes outside
// the surface and never allocates.
HRESULT DrawTriangleList(Surface& surface, const Vertex* vertices, int32_t triangleCount,
                         const Texture* texture, const State& state);

// DrawTriangleList that writes only the pixels inside `clip`; each of them
// gets exactly the value the unclipped draw gives it (the triangles' planes do
// not depend on the clip). Called by the device to redraw only the part of a
// frame that changed.
HRESULT DrawTriangleListClipped(Surface& surface, const Vertex* vertices, int32_t triangleCount,
                                const Texture* texture, const State& state, const Rect& clip);

} // namespace platform::raster
