/*
 * Holds vertex bytes that a reader may still be using in place, and warns that reader before they
 * change or go away. At most one reader is registered at a time. Fill and the destructor both go
 * through SetReader(nullptr), which lets the reader take its copies while the old bytes are
 * intact.
 */
#include "platform/d3d8/vertex_buffer.h"

#include "platform/d3d8/transformed_vertex.h"

#include <cstddef>
#include <cstring>

namespace platform {

// The buffer's bytes are read as the rasterizer's vertices: the format's
// layout must be the rasterizer's, field for field.
static_assert(sizeof(TransformedVertex) == sizeof(raster::Vertex));
static_assert(offsetof(TransformedVertex, x) == offsetof(raster::Vertex, x) &&
              offsetof(TransformedVertex, y) == offsetof(raster::Vertex, y) &&
              offsetof(TransformedVertex, z) == offsetof(raster::Vertex, z) &&
              offsetof(TransformedVertex, rhw) == offsetof(raster::Vertex, rhw) &&
              offsetof(TransformedVertex, diffuse) == offsetof(raster::Vertex, diffuse) &&
              offsetof(TransformedVertex, specular) == offsetof(raster::Vertex, specular) &&
              offsetof(TransformedVertex, tu) == offsetof(raster::Vertex, u) &&
              offsetof(TransformedVertex, tv) == offsetof(raster::Vertex, v));

Direct3DVertexBuffer8::Direct3DVertexBuffer8(uint32_t length, uint32_t usage, uint32_t fvf,
                                             int32_t pool)
    : length_(length), usage_(usage), fvf_(fvf), pool_(pool),
      storage_((length + sizeof(raster::Vertex) - 1) / sizeof(raster::Vertex)) {}

Direct3DVertexBuffer8::~Direct3DVertexBuffer8() {
    // Runs before storage_ is destroyed, so the reader can still copy from it.
    SetReader(nullptr);
}

void Direct3DVertexBuffer8::SetReader(VertexBufferReader* reader) {
    if (reader_ != nullptr && reader_ != reader) {
        // Cleared before the call, so a reader that calls back into this buffer finds itself
        // already released and is not told twice.
        VertexBufferReader* told = reader_;
        reader_ = nullptr;
        told->BeforeChange(*this);
    }
    reader_ = reader;
}

void Direct3DVertexBuffer8::DropReader(const VertexBufferReader* reader) {
    if (reader_ == reader) {
        reader_ = nullptr;
    }
}

HRESULT Direct3DVertexBuffer8::Fill(uint32_t offset, uint32_t size, const void* source) {
    // Summed in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and pass
    // the check.
    const uint64_t end = uint64_t{offset} + size;
    if (end > length_ || (source == nullptr && size != 0)) {
        return D3DERR_INVALIDCALL;
    }
    if (size != 0) {
        // Must come before the copy, or the reader would see the new bytes. An empty fill changes
        // nothing and leaves the reader registered.
        SetReader(nullptr);
        std::memcpy(reinterpret_cast<unsigned char*>(storage_.data()) + offset, source, size);
    }
    return D3D_OK;
}

HRESULT D3DVertexBuffer8SetData(Direct3DVertexBuffer8* buffer, uint32_t offset, uint32_t size,
                                uint32_t flags, const void* source) {
    if (buffer == nullptr || flags != 0) {
        return D3DERR_INVALIDCALL;
    }
    return buffer->Fill(offset, size, source);
}

} // namespace platform
