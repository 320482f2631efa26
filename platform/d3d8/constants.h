// The old graphics API's named values that this device understands, with the
// old API's numbers.
#pragma once

#include <cstdint>

namespace platform {

// Formats
constexpr int32_t D3DFMT_UNKNOWN = 0;
// Besides D3DFMT_UNKNOWN this is the one format the texture loader accepts, and both end up as
// this one.
constexpr int32_t D3DFMT_A8R8G8B8 = 21;
constexpr int32_t D3DFMT_X8R8G8B8 = 22;

// Device types and creation flags
constexpr int32_t D3DDEVTYPE_HAL = 1;
constexpr int32_t D3DDEVTYPE_REF = 2;
constexpr int32_t D3DDEVTYPE_SW = 3;
// The creation flags are single bits, so a caller can combine them with bitwise or; the device
// types above are plain numbers and can't be combined.
constexpr uint32_t D3DCREATE_FPU_PRESERVE = 0x02;
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x04;
constexpr uint32_t D3DCREATE_PUREDEVICE = 0x10;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

// Swap effects
constexpr int32_t D3DSWAPEFFECT_DISCARD = 1;
constexpr int32_t D3DSWAPEFFECT_FLIP = 2;
constexpr int32_t D3DSWAPEFFECT_COPY = 3;
constexpr int32_t D3DSWAPEFFECT_COPY_VSYNC = 4;

// Vertex formats
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
// The four bits add up as 0x004 + 0x040 + 0x080 + 0x100. The device compares the whole value, so a
// format with one bit more or less is refused.
constexpr uint32_t kTransformedVertexFormat =
    D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1; // 0x1C4
// Four position floats (16 bytes), two packed colours (4 each) and one pair of texture coordinates
// (8). DrawPrimitive's bounds check relies on this stride: 2 triangles from vertex 0 need 6 * 32 =
// 192 bytes.
constexpr uint32_t kTransformedVertexSize = 32;

// Render states and their values
constexpr int32_t D3DRS_CULLMODE = 22;
constexpr int32_t D3DRS_SRCBLEND = 19;
constexpr int32_t D3DRS_DESTBLEND = 20;
constexpr int32_t D3DRS_ALPHABLENDENABLE = 27;
// Blend, cull and other values reuse the same small numbers, so a value means something only
// together with the state it is set for.
constexpr int32_t D3DBLEND_ZERO = 1;
constexpr int32_t D3DBLEND_ONE = 2;
constexpr int32_t D3DBLEND_SRCCOLOR = 3;
constexpr int32_t D3DBLEND_INVSRCCOLOR = 4;
constexpr int32_t D3DBLEND_SRCALPHA = 5;
constexpr int32_t D3DBLEND_INVSRCALPHA = 6;
constexpr int32_t D3DBLEND_DESTALPHA = 7;
constexpr int32_t D3DBLEND_INVDESTALPHA = 8;
constexpr int32_t D3DBLEND_DESTCOLOR = 9;
constexpr int32_t D3DBLEND_INVDESTCOLOR = 10;
constexpr int32_t D3DCULL_NONE = 1;
constexpr int32_t D3DCULL_CW = 2;
constexpr int32_t D3DCULL_CCW = 3;

// Texture stage states and their values
constexpr int32_t D3DTSS_COLOROP = 1;
constexpr int32_t D3DTSS_COLORARG1 = 2;
constexpr int32_t D3DTSS_COLORARG2 = 3;
constexpr int32_t D3DTSS_ALPHAOP = 4;
constexpr int32_t D3DTSS_ALPHAARG1 = 5;
constexpr int32_t D3DTSS_ALPHAARG2 = 6;
constexpr int32_t D3DTSS_ADDRESSU = 13;
constexpr int32_t D3DTSS_ADDRESSV = 14;
constexpr int32_t D3DTSS_MAGFILTER = 16;
constexpr int32_t D3DTSS_MINFILTER = 17;
constexpr int32_t D3DTSS_MIPFILTER = 18;
constexpr int32_t D3DTOP_DISABLE = 1;
constexpr int32_t D3DTOP_SELECTARG1 = 2;
constexpr int32_t D3DTOP_SELECTARG2 = 3;
constexpr int32_t D3DTOP_MODULATE = 4;
constexpr int32_t D3DTA_DIFFUSE = 0;
constexpr int32_t D3DTA_CURRENT = 1;
constexpr int32_t D3DTA_TEXTURE = 2;
constexpr int32_t D3DTADDRESS_WRAP = 1;
constexpr int32_t D3DTADDRESS_MIRROR = 2;
constexpr int32_t D3DTADDRESS_CLAMP = 3;
constexpr int32_t D3DTEXF_NONE = 0;
constexpr int32_t D3DTEXF_POINT = 1;
constexpr int32_t D3DTEXF_LINEAR = 2;
constexpr int32_t D3DTEXF_ANISOTROPIC = 3;

// Clear flags, primitive types, pools
constexpr uint32_t D3DCLEAR_TARGET = 1;
// Clear compares its flags for equality with D3DCLEAR_TARGET, so adding this bit (1 | 2 = 3) gets
// the whole call refused.
constexpr uint32_t D3DCLEAR_ZBUFFER = 2;
constexpr uint32_t D3DCLEAR_STENCIL = 4;
constexpr int32_t D3DPT_TRIANGLELIST = 4;
// Pool checks use D3DPOOL_DEFAULT and D3DPOOL_SYSTEMMEM as the ends of a range, so the three must
// stay consecutive.
constexpr int32_t D3DPOOL_DEFAULT = 0;
constexpr int32_t D3DPOOL_MANAGED = 1;
constexpr int32_t D3DPOOL_SYSTEMMEM = 2;

// Texture loading
constexpr int32_t D3DX_DEFAULT = -1;
// Filters are whole values, not bits: 3 is linear, not none and point together.
constexpr uint32_t D3DX_FILTER_NONE = 1;
constexpr uint32_t D3DX_FILTER_POINT = 2;
constexpr uint32_t D3DX_FILTER_LINEAR = 3;

} // namespace platform
