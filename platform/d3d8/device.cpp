#include "platform/d3d8/device.h"

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kKnownUsage = 0x8 | 0x200; // D3DUSAGE_WRITEONLY, D3DUSAGE_DYNAMIC

bool KnownPool(int32_t pool) {
    return pool >= D3DPOOL_DEFAULT && pool <= D3DPOOL_SYSTEMMEM;
}

} // namespace

Direct3DDevice8::Direct3DDevice8(DeviceWindow& window, int32_t width, int32_t height,
                                 int32_t swapEffect, Clock& clock, PresentPacing pacing)
    : window_(window), width_(width), height_(height),
      picture_(static_cast<size_t>(width) * static_cast<size_t>(height)), swapEffect_(swapEffect),
      drawEveryPass_(pacing.drawEveryPass) {
    commands_.reserve(kMaxRecordedCommands);
    recorded_.reserve(kMaxRecordedVertices);
    lastCommands_.reserve(kMaxRecordedCommands);
    lastVertices_.reserve(kMaxRecordedVertices);
    if (pacing.pace) {
        pacer_ = std::make_unique<Pacer>(pacing.passesPerSecond, clock);
    }
}

Direct3DDevice8::~Direct3DDevice8() {
    Forget();
}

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
        return Record(
            Command{true, color, D3DRECT{0, 0, width_, height_}, {}, nullptr, nullptr, 0, 0});
    }
    for (uint32_t i = 0; i < count; ++i) {
        const D3DRECT clamped{
            std::clamp(rects[i].x1, 0, width_), std::clamp(rects[i].y1, 0, height_),
            std::clamp(rects[i].x2, 0, width_), std::clamp(rects[i].y2, 0, height_)};
        if (clamped.x2 <= clamped.x1 || clamped.y2 <= clamped.y1) {
            continue;
        }
        const HRESULT result = Record(Command{true, color, clamped, {}, nullptr, nullptr, 0, 0});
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
    const Command draw{false, 0, {}, state_, texture_, stream_, start, static_cast<int32_t>(count)};
    const size_t vertexCount = 3 * static_cast<size_t>(count);
    if (!RoomFor(vertexCount)) {
        const HRESULT result = DrawRecorded();
        if (Failed(result) || !RoomFor(vertexCount)) { // too big to record
            return Failed(result) ? result : Execute(draw, VerticesOf(draw), WholeTarget());
        }
    }
    if (referred_ != stream_) {
        CopyReferred(); // draws refer to one buffer at most
        referred_ = stream_;
        referred_->SetReader(this);
    }
    recordedVertices_ += vertexCount;
    commands_.push_back(draw);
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
    // One picture serves as back and front buffer: every swap effect's promise
    // holds (a copy keeps the back buffer; after a flip or a discard its
    // content is undefined, so any content will do).
    HRESULT result = D3D_OK;
    // Of the passes due at once, only the last draws: the frames before it
    // would be replaced before a refresh showed them.
    const bool behind = pacer_ && pacer_->Behind();
    ++presents_;
    if (drawEveryPass_ || (!behind && window_.WantsFrame())) {
        result = DrawFrame();
        const bool anyChanged = drawnArea_.x1 < drawnArea_.x2;
        const FrameView frame{picture_.data(), width_,     height_,
                              width_,          drewWhole_, {&drawnArea_, anyChanged ? 1u : 0u}};
        if (Succeeded(result) && !window_.ShowFrame(frame)) {
            result = E_FAIL;
        }
    }
    if (pacer_) {
        window_.SetGameTime(pacer_->Wait(window_));
    }
    return result;
}

// Whether `vertices` more, and one more command, fit what is recorded.
bool Direct3DDevice8::RoomFor(size_t vertices) const {
    return commands_.size() < kMaxRecordedCommands &&
           recordedVertices_ + vertices <= kMaxRecordedVertices;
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

// Carries out one command on the picture, inside `clip` only.
HRESULT Direct3DDevice8::Execute(const Command& command, const raster::Vertex* vertices,
                                 const raster::Rect& clip) {
    if (command.clear) {
        const D3DRECT& r = command.rect;
        const int32_t x1 = std::max(r.x1, clip.x1);
        const int32_t y1 = std::max(r.y1, clip.y1);
        const int32_t x2 = std::min(r.x2, clip.x2);
        const int32_t y2 = std::min(r.y2, clip.y2);
        if (x2 <= x1 || y2 <= y1) {
            return D3D_OK;
        }
        // The clip lies inside the picture, so x1 and y1 are not negative.
        const size_t first =
            static_cast<size_t>(y1) * static_cast<size_t>(width_) + static_cast<size_t>(x1);
        raster::Surface part{picture_.data() + first, x2 - x1, y2 - y1, width_};
        return raster::Clear(part, command.color);
    }
    raster::Surface target{picture_.data(), width_, height_, width_};
    const raster::Texture view =
        command.texture != nullptr ? command.texture->View() : raster::Texture{};
    const raster::Texture* texture = command.texture != nullptr ? &view : nullptr;
    return raster::DrawTriangleListClipped(target, vertices, command.triangles, texture,
                                           command.state, clip);
}

// Carries out every recorded command inside `area`, in order; the first
// failure is the result, and the rest still run.
HRESULT Direct3DDevice8::ExecuteRecorded(const raster::Rect& area) {
    HRESULT result = D3D_OK;
    for (const Command& command : commands_) {
        const HRESULT step = Execute(command, VerticesOf(command), area);
        if (Failed(step) && Succeeded(result)) {
            result = step;
        }
    }
    return result;
}

// Draws everything recorded into the picture and forgets it; the picture is
// then no longer the last frame's.
HRESULT Direct3DDevice8::DrawRecorded() {
    const HRESULT result = ExecuteRecorded(WholeTarget());
    Forget();
    lastValid_ = false;
    return result;
}

// Draws the recorded frame: only its changed area when it repeats the last
// frame's commands, else all of it. Keeps its commands as the last frame's.
HRESULT Direct3DDevice8::DrawFrame() {
    raster::Rect area = WholeTarget();
    drewWhole_ = !(lastValid_ && RepeatsLastFrame());
    if (!drewWhole_) {
        area = ChangedArea();
    }
    const bool changed = area.x1 < area.x2 && area.y1 < area.y2;
    drawnArea_ = changed ? FrameRect{area.x1, area.y1, area.x2, area.y2} : FrameRect{};
    const HRESULT result = changed ? ExecuteRecorded(area) : D3D_OK;
    KeepAsLastFrame();
    lastValid_ = Succeeded(result);
    Forget();
    return result;
}

// Whether the recorded commands are the last frame's in kind, order, state,
// texture, colour and size, whatever their vertices.
bool Direct3DDevice8::RepeatsLastFrame() const {
    if (commands_.size() != lastCommands_.size()) {
        return false;
    }
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& a = commands_[i];
        const Command& b = lastCommands_[i];
        const bool sameRect = a.rect.x1 == b.rect.x1 && a.rect.y1 == b.rect.y1 &&
                              a.rect.x2 == b.rect.x2 && a.rect.y2 == b.rect.y2;
        if (a.clear != b.clear || a.color != b.color || !sameRect || !(a.state == b.state) ||
            a.texture != b.texture || a.triangles != b.triangles) {
            return false;
        }
    }
    return true;
}

// The pixels a triangle can cover: its vertices' box, a pixel wider each way
// (for the snapping of positions), within the target; the whole target for a
// position too far out to trust.
raster::Rect Direct3DDevice8::TriangleArea(const raster::Vertex* v) const {
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (int k = 1; k < 3; ++k) {
        minX = std::min(minX, v[k].x);
        maxX = std::max(maxX, v[k].x);
        minY = std::min(minY, v[k].y);
        maxY = std::max(maxY, v[k].y);
    }
    constexpr float kFar = 1 << 20;
    if (!(minX > -kFar && maxX < kFar && minY > -kFar && maxY < kFar)) {
        return WholeTarget();
    }
    const auto clampX = [this](float x) { return std::clamp(static_cast<int32_t>(x), 0, width_); };
    const auto clampY = [this](float y) { return std::clamp(static_cast<int32_t>(y), 0, height_); };
    return {clampX(std::floor(minX) - 1), clampY(std::floor(minY) - 1), clampX(std::ceil(maxX) + 2),
            clampY(std::ceil(maxY) + 2)};
}

// The rectangle holding every triangle whose vertices changed since the last
// frame, at its old place and its new one; empty when nothing changed.
raster::Rect Direct3DDevice8::ChangedArea() const {
    raster::Rect area{width_, height_, 0, 0};
    const auto add = [&area](const raster::Rect& r) {
        if (r.x1 < r.x2 && r.y1 < r.y2) {
            area = {std::min(area.x1, r.x1), std::min(area.y1, r.y1), std::max(area.x2, r.x2),
                    std::max(area.y2, r.y2)};
        }
    };
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        for (int32_t t = 0; !command.clear && t < command.triangles; ++t) {
            const size_t offset = 3 * static_cast<size_t>(t);
            const raster::Vertex* now = VerticesOf(command) + offset;
            const raster::Vertex* before =
                lastVertices_.data() + lastCommands_[i].firstVertex + offset;
            // Bit for bit on purpose: Vertex has no padding, and any change of bits
            // (even 0.0 to -0.0) redraws, which is always safe.
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison,cert-exp42-c,cert-flp37-c)
            if (std::memcmp(now, before, 3 * sizeof(raster::Vertex)) != 0) {
                add(TriangleArea(now));
                add(TriangleArea(before));
            }
        }
    }
    return area;
}

raster::Rect Direct3DDevice8::WholeTarget() const {
    return {0, 0, width_, height_};
}

void Direct3DDevice8::Forget() {
    commands_.clear();
    recorded_.clear();
    recordedVertices_ = 0;
    if (referred_ != nullptr) {
        referred_->DropReader(this);
        referred_ = nullptr;
    }
}

// The buffer the draws refer to is about to change or go: they take copies.
void Direct3DDevice8::BeforeChange(const Direct3DVertexBuffer8& buffer) {
    if (&buffer == referred_) {
        CopyReferred();
    }
}

// Copies the vertices the recorded draws refer to into recorded_ (room was
// kept for them when they were recorded: no allocation).
void Direct3DDevice8::CopyReferred() {
    if (referred_ == nullptr) {
        return;
    }
    for (Command& command : commands_) {
        if (command.source != nullptr) {
            MoveVertices(command, recorded_);
        }
    }
    referred_->DropReader(this);
    referred_ = nullptr;
}

const raster::Vertex* Direct3DDevice8::VerticesOf(const Command& command) const {
    return (command.source != nullptr ? command.source->Vertices() : recorded_.data()) +
           command.firstVertex;
}

// Keeps the commands just drawn, with copies of their vertices, as the last
// frame's (within reserved capacity: no allocation).
void Direct3DDevice8::KeepAsLastFrame() {
    lastCommands_ = commands_;
    lastVertices_.clear();
    for (Command& command : lastCommands_) {
        if (!command.clear) {
            MoveVertices(command, lastVertices_);
        }
    }
}

// Copies a draw's vertices to the end of `to` (which must not be where they
// are) and makes the draw read them there.
void Direct3DDevice8::MoveVertices(Command& command, std::vector<raster::Vertex>& to) const {
    const raster::Vertex* vertices = VerticesOf(command);
    command.firstVertex = to.size();
    command.source = nullptr;
    to.insert(to.end(), vertices, vertices + 3 * static_cast<size_t>(command.triangles));
}

} // namespace platform
