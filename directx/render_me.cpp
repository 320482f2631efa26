#include "directx/render_me.h"

#include "directx/check.h"
#include "directx/intialize.h"
#include "platform/d3d8/constants.h"
#include "platform/d3d8/transformed_vertex.h"

#include <cstddef>

using namespace game;

using namespace platform;

// The device reads the uploaded bytes as vertices of the transformed format:
// the game's layout must be the format's, field for field.
static_assert(sizeof(TLVertex) == sizeof(TransformedVertex));
static_assert(offsetof(TLVertex, x) == offsetof(TransformedVertex, x) &&
              offsetof(TLVertex, y) == offsetof(TransformedVertex, y) &&
              offsetof(TLVertex, z) == offsetof(TransformedVertex, z) &&
              offsetof(TLVertex, rhw) == offsetof(TransformedVertex, rhw) &&
              offsetof(TLVertex, diffuse) == offsetof(TransformedVertex, diffuse) &&
              offsetof(TLVertex, specular) == offsetof(TransformedVertex, specular) &&
              offsetof(TLVertex, tu) == offsetof(TransformedVertex, tu) &&
              offsetof(TLVertex, tv) == offsetof(TransformedVertex, tv));

void RenderMe(DirectXObjects& dx, const World& world) {
    Direct3DDevice8& device = *dx.D3DDevice;
    Check(device.Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), Task::kDrawingFrame, "Clear");
    Check(device.BeginScene(), Task::kDrawingFrame, "BeginScene");
    // The fill's result is not acted on: if it fails, drawing goes on with
    // whatever the buffer holds.
    static_cast<void>(D3DVertexBuffer8SetData(dx.VertexBuffer.get(), 0, kVertexBufferBytes, 0,
                                              world.Vertices.data()));
    Check(device.SetStreamSource(0, dx.VertexBuffer.get(), sizeof(TLVertex)), Task::kDrawingFrame,
          "SetStreamSource");
    Check(device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, kDrawnTriangles), Task::kDrawingFrame,
          "DrawPrimitive");
    Check(device.EndScene(), Task::kDrawingFrame, "EndScene");
    Check(device.Present(nullptr, nullptr, nullptr, nullptr), Task::kDrawingFrame, "Present");
}
