// Direct3DDevice8: a software device. It keeps the old device's state model —
// render states, one texture stage, a stream source, a vertex format — draws
// triangle lists with the rasterizer into a back buffer in memory, and on
// Present copies it to the front buffer and hands it to its window.
//
// What it refuses: any state, value, format or call it does not implement is
// refused with D3DERR_INVALIDCALL (never silently ignored), so a program that
// asks for something this device cannot do finds out at once.
//
// Drawing on demand: Clear and DrawPrimitive are checked at once but only
// recorded (a draw refers to its vertices in the buffer, and copies them
// only when the program refills or drops the buffer before they are drawn:
// most passes' draws are never drawn, so never copied); Present asks the window whether the frame
// would be seen — a window shows at most one frame per display refresh — and only then rasterizes
// what was recorded. A loop paced at 400 passes a second on a 60 Hz display so draws about one
// frame in seven, with the same pixels as if it drew them all. A full-target Clear makes everything
// recorded before it moot, so recording never outgrows a frame; if it would, what is recorded is
// drawn there and then.
//
// Drawing what changed: the device keeps the last frame it drew and the
// commands that drew it. When a frame repeats those commands with only some
// triangles moved (a game's player walking over a still scene), only the
// rectangle around the moved triangles' old and new places is cleared and
// drawn again, clipped; every pixel comes out as a full redraw would make it,
// since outside that rectangle nothing that covers a pixel changed.
//
// Pacing: every speed of a game of that era was per loop pass, and Present
// was what held the loop back. With pacing on, Present holds the loop to
// kPresentRate passes a second of game time on absolute deadlines (see
// platform/pace/pacer.h): it sleeps once per display refresh, lets the passes
// due by then run back to back, draws only the last of them, and tells the
// window each pass's game time, so that its pump hands on the key events of
// that time and none later.
//
// Showing: Present hands the window the picture together with what changed
// since the frame it offered last (the redrawn rectangle, or the whole frame
// after a full redraw), so a window may send only that to the screen.
//
// Called by the program only, on its one thread; it calls its window only
// from Present. A texture must
// outlive the frames drawn with it.
#pragma once

#include "platform/d3d8/constants.h"
#include "platform/d3d8/vertex_buffer.h"
#include "platform/pace/pacer.h"
#include "platform/raster/raster.h"
#include "platform/system/clock.h"
#include "platform/system/device_window.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Direct3DTexture8;

// Loop passes per second that Present holds a paced program to.
constexpr int32_t kPresentRate = 400;

// How Present paces a device's loop: on or off, how many passes a second
// (a replay played faster or slower), and whether every pass draws its frame
// and offers it to the window, however few the window shows, so that the
// picture after each pass is that pass's (a replay checks it).
struct PresentPacing {
    bool pace = true;
    int32_t passesPerSecond = kPresentRate;
    bool drawEveryPass = false;
};

// The largest back buffer and vertex buffer a device makes.
constexpr int32_t kMaxBackBufferSide = 8192;
constexpr uint32_t kMaxVertexBufferLength = 64u << 20;
// What a device records before Present draws it.
constexpr size_t kMaxRecordedCommands = 256;
constexpr size_t kMaxRecordedVertices = 16384;

struct D3DRECT {
    int32_t x1, y1, x2, y2;
};

class Direct3DDevice8 final : private VertexBufferReader {
  public:
    // Made by Direct3D8::CreateDevice, which has checked its arguments.
    // `clock` (which must outlive the device) is what Present paces on when
    // `pacing` says so.
    Direct3DDevice8(DeviceWindow& window, int32_t width, int32_t height, int32_t swapEffect,
                    Clock& clock, PresentPacing pacing);
    ~Direct3DDevice8();
    Direct3DDevice8(const Direct3DDevice8&) = delete;
    Direct3DDevice8& operator=(const Direct3DDevice8&) = delete;

    // Selects the vertex format; only kTransformedVertexFormat (0x1C4) exists here.
    HRESULT SetVertexShader(uint32_t fvf);
    // Sets a render state: SRCBLEND, DESTBLEND, ALPHABLENDENABLE or CULLMODE.
    HRESULT SetRenderState(int32_t state, int32_t value);
    // Sets a state of texture stage 0: colour and alpha ops and args,
    // addressing, and the three filters.
    HRESULT SetTextureStageState(int32_t stage, int32_t type, int32_t value);
    // Binds a texture (or none) to stage 0. The texture must outlive its use.
    HRESULT SetTexture(int32_t stage, Direct3DTexture8* texture);
    // Binds the vertex buffer of stream 0 with its stride (32 bytes).
    HRESULT SetStreamSource(int32_t stream, Direct3DVertexBuffer8* buffer, uint32_t stride);

    // A zero-filled vertex buffer of `length` bytes.
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, int32_t pool,
                               std::unique_ptr<Direct3DVertexBuffer8>& buffer);

    // Fills the back buffer (or the given rectangles of it) with `color`.
    // Only D3DCLEAR_TARGET: this device has no depth or stencil buffer.
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                  uint32_t stencil);
    HRESULT BeginScene();
    // Draws `count` triangles of a triangle list from vertex `start` of stream
    // 0, inside a scene, with the current state.
    HRESULT DrawPrimitive(int32_t type, uint32_t start, uint32_t count);
    HRESULT EndScene();
    // Shows the back buffer in the window (the whole of it: no rectangles, no
    // other window, no dirty region), then paces the loop.
    HRESULT Present(const D3DRECT* source, const D3DRECT* dest, DeviceWindow* window,
                    const void* dirtyRegion);

    // The device's one picture, serving as back and front buffer: the frame
    // Present last drew and showed, in X8R8G8B8 rows of Width() pixels, for
    // tests, screenshots and benchmarks.
    const std::vector<uint32_t>& Picture() const { return picture_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t SwapEffect() const { return swapEffect_; }
    // The passes presented so far, counting those that rests passed over:
    // the number of the pass whose Present came last, as a loop that never
    // rested would have counted it.
    int64_t Passes() const { return presents_ + (pacer_ ? pacer_->PassesSkipped() : 0); }
    // The state the rasterizer draws with, for inspection.
    const raster::State& RasterState() const { return state_; }
    Direct3DTexture8* Texture() const { return texture_; }

  private:
    // A Clear or a DrawPrimitive waiting for Present.
    struct Command {
        bool clear;
        uint32_t color;
        D3DRECT rect;        // a clear's rectangle, clamped to the target
        raster::State state; // a draw's state and texture when it was recorded
        const Direct3DTexture8* texture;
        // A draw's vertices: from firstVertex of `source`, or of recorded_
        // when `source` is null.
        const Direct3DVertexBuffer8* source;
        size_t firstVertex;
        int32_t triangles;
    };

    void BeforeChange(const Direct3DVertexBuffer8& buffer) override;
    const raster::Vertex* VerticesOf(const Command& command) const;
    void CopyReferred();
    void MoveVertices(Command& command, std::vector<raster::Vertex>& to) const;
    void KeepAsLastFrame();

    bool RoomFor(size_t vertices) const;
    HRESULT Record(const Command& command);
    HRESULT Execute(const Command& command, const raster::Vertex* vertices,
                    const raster::Rect& clip);
    HRESULT ExecuteRecorded(const raster::Rect& area);
    HRESULT DrawRecorded();
    HRESULT DrawFrame();
    bool RepeatsLastFrame() const;
    raster::Rect ChangedArea() const;
    raster::Rect TriangleArea(const raster::Vertex* vertices) const;
    raster::Rect WholeTarget() const;
    void Forget();

    DeviceWindow& window_;
    int32_t width_;
    int32_t height_;
    std::vector<uint32_t> picture_; // drawn into, and shown
    int32_t swapEffect_;
    std::vector<Command> commands_;
    std::vector<raster::Vertex> recorded_;
    size_t recordedVertices_ = 0;               // referred to and copied
    Direct3DVertexBuffer8* referred_ = nullptr; // the buffer draws refer to, if any
    std::vector<Command> lastCommands_;         // what drew the picture, when lastValid_
    std::vector<raster::Vertex> lastVertices_;
    bool lastValid_ = false;
    raster::State state_;
    uint32_t fvf_ = 0;
    Direct3DTexture8* texture_ = nullptr;
    Direct3DVertexBuffer8* stream_ = nullptr;
    uint32_t stride_ = 0;
    bool inScene_ = false;
    bool drewWhole_ = true; // the last DrawFrame redrew everything
    FrameRect drawnArea_{}; // else the area it redrew (empty: none)
    std::unique_ptr<Pacer> pacer_;
    bool drawEveryPass_ = false;
    int64_t presents_ = 0;
};

} // namespace platform
