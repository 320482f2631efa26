/*
 * Translates Direct3D 8 state numbers into the rasterizer's own enums and writes them into its
 * State. A call picks the field by the state's number, a lookup turns the value into an enum or an
 * empty optional, and Store writes it or returns D3DERR_INVALIDCALL. Nothing is kept between
 * calls, so a refused value leaves the earlier setting in force.
 */
#include "platform/d3d8/device_state.h"

#include "platform/d3d8/constants.h"

#include <optional>

namespace platform {

namespace {

// Written as a list of cases rather than a cast, so the rasterizer's enum need not share D3D's
// numbering. A factor without a case, such as D3DBLEND_SRCALPHASAT, comes back empty and is
// refused by Store.
std::optional<raster::Blend> BlendOf(int32_t value) {
    using raster::Blend;
    switch (value) {
    case D3DBLEND_ZERO:
        return Blend::Zero;
    case D3DBLEND_ONE:
        return Blend::One;
    case D3DBLEND_SRCCOLOR:
        return Blend::SrcColor;
    case D3DBLEND_INVSRCCOLOR:
        return Blend::InvSrcColor;
    case D3DBLEND_SRCALPHA:
        return Blend::SrcAlpha;
    case D3DBLEND_INVSRCALPHA:
        return Blend::InvSrcAlpha;
    case D3DBLEND_DESTALPHA:
        return Blend::DestAlpha;
    case D3DBLEND_INVDESTALPHA:
        return Blend::InvDestAlpha;
    case D3DBLEND_DESTCOLOR:
        return Blend::DestColor;
    case D3DBLEND_INVDESTCOLOR:
        return Blend::InvDestColor;
    default:
        return std::nullopt;
    }
}

std::optional<raster::Cull> CullOf(int32_t value) {
    switch (value) {
    case D3DCULL_NONE:
        return raster::Cull::None;
    case D3DCULL_CW:
        return raster::Cull::Clockwise;
    case D3DCULL_CCW:
        return raster::Cull::CounterClockwise;
    default:
        return std::nullopt;
    }
}

std::optional<raster::TextureOp> OpOf(int32_t value) {
    switch (value) {
    case D3DTOP_DISABLE:
        return raster::TextureOp::Disable;
    case D3DTOP_SELECTARG1:
        return raster::TextureOp::SelectArg1;
    case D3DTOP_SELECTARG2:
        return raster::TextureOp::SelectArg2;
    case D3DTOP_MODULATE:
        return raster::TextureOp::Modulate;
    default:
        return std::nullopt;
    }
}

// The whole value must match: an argument combined with a modifier bit, such as D3DTA_COMPLEMENT,
// finds no case and is refused rather than used without its modifier.
std::optional<raster::TextureArg> ArgOf(int32_t value) {
    switch (value) {
    case D3DTA_DIFFUSE:
        return raster::TextureArg::Diffuse;
    case D3DTA_CURRENT:
        return raster::TextureArg::Current;
    case D3DTA_TEXTURE:
        return raster::TextureArg::Texture;
    default:
        return std::nullopt;
    }
}

std::optional<raster::Address> AddressOf(int32_t value) {
    switch (value) {
    case D3DTADDRESS_WRAP:
        return raster::Address::Wrap;
    case D3DTADDRESS_MIRROR:
        return raster::Address::Mirror;
    case D3DTADDRESS_CLAMP:
        return raster::Address::Clamp;
    default:
        return std::nullopt;
    }
}

// Magnification and minification filters; anisotropic filtering of the
// screen-aligned squares this device draws is plain bilinear.
std::optional<raster::Filter> FilterOf(int32_t value) {
    switch (value) {
    case D3DTEXF_POINT:
        return raster::Filter::Point;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC:
        return raster::Filter::Linear;
    default:
        return std::nullopt;
    }
}

// Stores `value` into `field` when it is known.
template <typename T> HRESULT Store(std::optional<T> value, T& field) {
    // An empty optional returns before the field is touched. Both parameters share one T, so a
    // lookup for the wrong kind of enum does not compile against the field.
    if (!value) {
        return D3DERR_INVALIDCALL;
    }
    field = *value;
    return D3D_OK;
}

} // namespace

// The blend factors are stored whether or not blending is on, so they may be set before or after
// D3DRS_ALPHABLENDENABLE. That switch accepts every value: 2 or -1 turns blending on just as 1
// does.
HRESULT ApplyRenderState(raster::State& state, int32_t renderState, int32_t value) {
    switch (renderState) {
    case D3DRS_SRCBLEND:
        return Store(BlendOf(value), state.srcBlend);
    case D3DRS_DESTBLEND:
        return Store(BlendOf(value), state.destBlend);
    case D3DRS_ALPHABLENDENABLE:
        state.blendEnable = value != 0; // any non-zero value is true, as the old API
        return D3D_OK;
    case D3DRS_CULLMODE:
        return Store(CullOf(value), state.cull);
    default:
        return D3DERR_INVALIDCALL;
    }
}

// Colour and alpha share OpOf and ArgOf, so a case added to either becomes valid for both channels
// at once.
HRESULT ApplyStageState(raster::State& state, int32_t type, int32_t value) {
    switch (type) {
    case D3DTSS_COLOROP:
        return Store(OpOf(value), state.colorOp);
    case D3DTSS_COLORARG1:
        return Store(ArgOf(value), state.colorArg1);
    case D3DTSS_COLORARG2:
        return Store(ArgOf(value), state.colorArg2);
    case D3DTSS_ALPHAOP:
        return Store(OpOf(value), state.alphaOp);
    case D3DTSS_ALPHAARG1:
        return Store(ArgOf(value), state.alphaArg1);
    case D3DTSS_ALPHAARG2:
        return Store(ArgOf(value), state.alphaArg2);
    case D3DTSS_ADDRESSU:
        return Store(AddressOf(value), state.addressU);
    case D3DTSS_ADDRESSV:
        return Store(AddressOf(value), state.addressV);
    case D3DTSS_MAGFILTER:
        return Store(FilterOf(value), state.magFilter);
    case D3DTSS_MINFILTER:
        return Store(FilterOf(value), state.minFilter);
    // The one stage state that is accepted without being written to State. Its range differs from
    // FilterOf's: D3DTEXF_NONE passes here but not for the other two filters, and
    // D3DTEXF_ANISOTROPIC the other way round.
    case D3DTSS_MIPFILTER:
        // Textures here have one level, so no mip filter changes a texel; the
        // values are still checked.
        return value >= D3DTEXF_NONE && value <= D3DTEXF_LINEAR ? D3D_OK : D3DERR_INVALIDCALL;
    default:
        return D3DERR_INVALIDCALL;
    }
}

} // namespace platform
