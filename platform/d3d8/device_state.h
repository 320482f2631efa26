// How the device's render and texture-stage states map onto the
// rasterizer's State. Each call either applies a state value the device knows
// or refuses it, changing nothing.
#pragma once

#include "platform/raster/raster.h"
#include "platform/types.h"

#include <cstdint>

namespace platform {

// Applies one render state. D3DERR_INVALIDCALL for a state or value this
// device does not implement.
HRESULT ApplyRenderState(raster::State& state, int32_t renderState, int32_t value);

// Applies one state of texture stage 0. D3DERR_INVALIDCALL likewise.
HRESULT ApplyStageState(raster::State& state, int32_t type, int32_t value);

} // namespace platform
