// The vertex the device draws for kTransformedVertexFormat (D3DFVF_XYZRHW |
// D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1): a position already in
// screen pixels with its depth and reciprocal W, the diffuse and specular
// colours as 0xAARRGGBB, and one pair of texture coordinates, in that order,
// kTransformedVertexSize bytes. A program that uploads its own vertex type
// checks it against this one field for field.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/d3d8/constants.h"

namespace platform {

struct TransformedVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float tu, tv;
};
static_assert(sizeof(TransformedVertex) == kTransformedVertexSize);
static_assert(std::is_standard_layout_v<TransformedVertex>);

} // namespace platform
