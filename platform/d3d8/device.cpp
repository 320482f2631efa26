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
                                 int32_t swapEffect, bool pacePresent)
    : window_(window), width_(width), height_(height),
      back_(static_cast<size_t>(width) * static_cast<size_t>(height)), front_(back_.size()),
      swapEffect_(swapEffect) {
    commands_.reserve(kMaxRecordedCommands);
    recorded_.reserve(kMaxRecordedVertices);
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
    if (count == 0) {
        Forget(); // the whole target is overwritten: nothing before matters
        return Record(Command{true, color, D3DRECT{0, 0, width_, height_}, {}, nullptr, 0, 0});
    }
    for (uint32_t i = 0; i < count; ++i) {
        const D3DRECT clamped{
            std::clamp(rects[i].x1, 0, width_), std::clamp(rects[i].y1, 0, height_),
            std::clamp(rects[i].x2, 0, width_), std::clamp(rects[i].y2, 0, height_)};
        if (clamped.x2 <= clamped.x1 || clamped.y2 <= clamped.y1) {
            continue;
        }
        const HRESULT result = Record(Command{true, color, clamped, {}, nullptr, 0, 0});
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
        fvf_ != kTransformedVertexFormat || count > INT32_MAX / 3) {
        return D3DERR_INVALIDCALL;
    }
    const uint64_t endByte = (uint64_t{start} + 3 * uint64_t{count}) * stride_;
    if (endByte > stream_->Length()) {
        return D3DERR_INVALIDCALL;
    }
    const raster::Texture view = texture_ != nullptr ? texture_->View() : raster::Texture{};
    if (raster::FindStateProblem(state_) != nullptr ||
        (texture_ != nullptr && raster::FindTextureProblem(view) != nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    const Command draw{false, 0, {}, state_, texture_, 0, static_cast<int32_t>(count)};
    const raster::Vertex* vertices = stream_->Vertices() + start;
    const size_t vertexCount = 3 * static_cast<size_t>(count);
    if (!RoomFor(vertexCount)) {
        const HRESULT result = DrawRecorded();
        if (Failed(result) || !RoomFor(vertexCount)) {
            return Failed(result) ? result : Execute(draw, vertices); // too big to record
        }
    }
    Command recorded = draw;
    recorded.firstVertex = recorded_.size();
    recorded_.insert(recorded_.end(), vertices, vertices + vertexCount);
    commands_.push_back(recorded);
    return D3D_OK;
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
    HRESULT result = D3D_OK;
    if (window_.WantsFrame()) {
        result = DrawRecorded();
        if (swapEffect_ == D3DSWAPEFFECT_COPY || swapEffect_ == D3DSWAPEFFECT_COPY_VSYNC) {
            front_ = back_; // the back buffer keeps its picture
        } else {
            front_.swap(back_); // a flip: the next frame is drawn into the old front buffer
        }
        if (Succeeded(result) && !window_.ShowFrame(front_.data(), width_, height_, width_)) {
            result = E_FAIL;
        }
    }
    if (pacer_) {
        pacer_->Wait();
    }
    return result;
}

// Whether `vertices` more, and one more command, fit what is recorded.
bool Direct3DDevice8::RoomFor(size_t vertices) const {
    return commands_.size() < kMaxRecordedCommands &&
           recorded_.size() + vertices <= kMaxRecordedVertices;
}

// Records a clear, drawing what is recorded first when there is no room.
HRESULT Direct3DDevice8::Record(const Command& command) {
    if (!RoomFor(0)) {
        const HRESULT result = DrawRecorded();
        if (Failed(result)) {
            return result;
        }
    }
    commands_.push_back(command);
    return D3D_OK;
}

// Carries out one command on the back buffer.
HRESULT Direct3DDevice8::Execute(const Command& command, const raster::Vertex* vertices) {
    if (command.clear) {
        const D3DRECT& r = command.rect;
        raster::Surface part{back_.data() + static_cast<size_t>(r.y1) * width_ + r.x1, r.x2 - r.x1,
                             r.y2 - r.y1, width_};
        return raster::Clear(part, command.color);
    }
    raster::Surface target{back_.data(), width_, height_, width_};
    const raster::Texture view =
        command.texture != nullptr ? command.texture->View() : raster::Texture{};
    return raster::DrawTriangleList(target, vertices, command.triangles,
                                    command.texture != nullptr ? &view : nullptr, command.state);
}

// Draws everything recorded into the back buffer, in order, and forgets it.
HRESULT Direct3DDevice8::DrawRecorded() {
    HRESULT result = D3D_OK;
    for (const Command& command : commands_) {
        const HRESULT step = Execute(command, recorded_.data() + command.firstVertex);
        if (Failed(step) && Succeeded(result)) {
            result = step;
        }
    }
    Forget();
    return result;
}

void Direct3DDevice8::Forget() {
    commands_.clear();
    recorded_.clear();
}

} // namespace platform
