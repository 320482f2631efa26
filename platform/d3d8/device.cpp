#include "platform/d3d8/device.h"

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t kKnownUsage = 0x8 | 0x200; // D3DUSAGE_WRITEONLY, D3DUSAGE_DYNAMIC

bool KnownPool(int32_t pool) {
    return pool >= D3DPOOL_DEFAULT && pool <= D3DPOOL_SYSTEMMEM;
}

} // namespace

Direct3DDevice8::Direct3DDevice8(DeviceWindow& window, int32_t width, int32_t height,
                                 bool pacePresent)
    : window_(window), width_(width), height_(height),
      back_(static_cast<size_t>(width) * static_cast<size_t>(height)), front_(back_.size()) {
    if (pacePresent) {
        pacer_ = std::make_unique<Pacer>(kPresentRate, paceClock_);
    }
}

Direct3DDevice8::~Direct3DDevice8() = default;

HRESULT Direct3DDevice8::SetVertexShader(uint32_t fvf) {
    if (fvf != kTransformedVertexFormat) {
        return D3DERR_INVALIDCALL;
    }
    fvf_ = fvf;
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetRenderState(int32_t state, int32_t value) {
    return ApplyRenderState(state_, state, value);
}

HRESULT Direct3DDevice8::SetTextureStageState(int32_t stage, int32_t type, int32_t value) {
    if (stage != 0) {
        return D3DERR_INVALIDCALL; // this device has one texture stage
    }
    return ApplyStageState(state_, type, value);
}

HRESULT Direct3DDevice8::SetTexture(int32_t stage, Direct3DTexture8* texture) {
    if (stage != 0) {
        return D3DERR_INVALIDCALL;
    }
    texture_ = texture;
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetStreamSource(int32_t stream, Direct3DVertexBuffer8* buffer,
                                         uint32_t stride) {
    if (stream != 0 || (buffer != nullptr && stride != kTransformedVertexSize)) {
        return D3DERR_INVALIDCALL;
    }
    stream_ = buffer;
    stride_ = stride;
    return D3D_OK;
}

HRESULT Direct3DDevice8::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                            int32_t pool,
                                            std::unique_ptr<Direct3DVertexBuffer8>& buffer) {
    const bool fvfKnown = fvf == 0 || fvf == kTransformedVertexFormat;
    const bool fitsFvf = fvf == 0 || length >= kTransformedVertexSize;
    if (length == 0 || length > kMaxVertexBufferLength || (usage & ~kKnownUsage) != 0 ||
        !fvfKnown || !fitsFvf || !KnownPool(pool)) {
        return D3DERR_INVALIDCALL;
    }
    buffer = std::make_unique<Direct3DVertexBuffer8>(length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT Direct3DDevice8::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color,
                               float /*z*/, uint32_t /*stencil*/) {
    if (flags != D3DCLEAR_TARGET || (count != 0 && rects == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    raster::Surface target{back_.data(), width_, height_, width_};
    if (count == 0) {
        return raster::Clear(target, color);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t x1 = std::clamp(rects[i].x1, 0, width_);
        const int32_t y1 = std::clamp(rects[i].y1, 0, height_);
        const int32_t x2 = std::clamp(rects[i].x2, 0, width_);
        const int32_t y2 = std::clamp(rects[i].y2, 0, height_);
        if (x2 <= x1 || y2 <= y1) {
            continue;
        }
        raster::Surface part{back_.data() + static_cast<size_t>(y1) * width_ + x1, x2 - x1, y2 - y1,
                             width_};
        const HRESULT result = raster::Clear(part, color);
        if (Failed(result)) {
            return result;
        }
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::BeginScene() {
    if (inScene_) {
        return D3DERR_INVALIDCALL;
    }
    inScene_ = true;
    return D3D_OK;
}

HRESULT Direct3DDevice8::DrawPrimitive(int32_t type, uint32_t start, uint32_t count) {
    if (!inScene_ || type != D3DPT_TRIANGLELIST || count == 0 || stream_ == nullptr ||
        fvf_ != kTransformedVertexFormat) {
        return D3DERR_INVALIDCALL;
    }
    const uint64_t endByte = (uint64_t{start} + 3 * uint64_t{count}) * stride_;
    if (endByte > stream_->Length() || count > INT32_MAX / 3) {
        return D3DERR_INVALIDCALL;
    }
    raster::Surface target{back_.data(), width_, height_, width_};
    const raster::Texture view = texture_ != nullptr ? texture_->View() : raster::Texture{};
    return raster::DrawTriangleList(target, stream_->Vertices() + start,
                                    static_cast<int32_t>(count),
                                    texture_ != nullptr ? &view : nullptr, state_);
}

HRESULT Direct3DDevice8::EndScene() {
    if (!inScene_) {
        return D3DERR_INVALIDCALL;
    }
    inScene_ = false;
    return D3D_OK;
}

HRESULT Direct3DDevice8::Present(const D3DRECT* source, const D3DRECT* dest, DeviceWindow* window,
                                 const void* dirtyRegion) {
    if (source != nullptr || dest != nullptr || window != nullptr || dirtyRegion != nullptr ||
        inScene_) {
        return D3DERR_INVALIDCALL;
    }
    // A flip: the finished frame becomes the front buffer; the next frame is
    // drawn into the old front buffer, which the program clears first.
    front_.swap(back_);
    const bool shown = window_.ShowFrame(front_.data(), width_, height_, width_);
    if (pacer_) {
        pacer_->Wait();
    }
    return shown ? D3D_OK : E_FAIL;
}

} // namespace platform
