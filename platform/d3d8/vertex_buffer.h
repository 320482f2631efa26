// Direct3DVertexBuffer8: a block of vertex memory the device draws from. The
// program refills it every frame with D3DVertexBuffer8SetData.
#pragma once

#include "platform/raster/raster.h"
#include "platform/types.h"

#include <cstdint>
#include <vector>

namespace platform {

class Direct3DVertexBuffer8;

// Told before a buffer's bytes change, or the buffer goes, by the one who
// still reads them there (a device whose recorded draws refer to them): it
// takes its copies then, and is not told again.
class VertexBufferReader {
  public:
    virtual void BeforeChange(const Direct3DVertexBuffer8& buffer) = 0;

  protected:
    ~VertexBufferReader() = default;
};

class Direct3DVertexBuffer8 {
  public:
    // A zero-filled buffer of `length` bytes. Created by the device's
    // CreateVertexBuffer only.
    Direct3DVertexBuffer8(uint32_t length, uint32_t usage, uint32_t fvf, int32_t pool);
    ~Direct3DVertexBuffer8();
    Direct3DVertexBuffer8(const Direct3DVertexBuffer8&) = delete;
    Direct3DVertexBuffer8& operator=(const Direct3DVertexBuffer8&) = delete;

    uint32_t Length() const { return length_; }
    uint32_t Usage() const { return usage_; }
    uint32_t Fvf() const { return fvf_; }
    int32_t Pool() const { return pool_; }

    // The buffer's bytes seen as vertices of the 32-byte transformed format.
    const raster::Vertex* Vertices() const { return storage_.data(); }

    // Copies `size` bytes from `source` to byte `offset`. Returns
    // D3DERR_INVALIDCALL, copying nothing, when the range does not fit the
    // buffer or `source` is null with a non-zero size.
    HRESULT Fill(uint32_t offset, uint32_t size, const void* source);

    // Makes `reader` the one told before the bytes change (a reader there
    // before is told now: it may read them only until then).
    void SetReader(VertexBufferReader* reader);
    // `reader` no longer reads the bytes, if it was the one told.
    void DropReader(const VertexBufferReader* reader);

  private:
    uint32_t length_;
    uint32_t usage_;
    uint32_t fvf_;
    int32_t pool_;
    std::vector<raster::Vertex> storage_; // whole vertices, covering length_ bytes
    VertexBufferReader* reader_ = nullptr;
};

// The vertex buffer fill of the old API: copies `size` bytes from `source` to
// the buffer at `offset`. `flags` must be 0. Called by RenderMe every frame;
// the program does not act on the result.
HRESULT D3DVertexBuffer8SetData(Direct3DVertexBuffer8* buffer, uint32_t offset, uint32_t size,
                                uint32_t flags, const void* source);

} // namespace platform
