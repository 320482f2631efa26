/*
 * Exercises the Direct3D 8 device on the null window system: creation, states, vertex buffer
 * fills, drawing, clearing and Present. A frame goes through Clear, BeginScene, a buffer fill,
 * DrawPrimitive, EndScene and Present, and the tests read the result back from the window's last
 * frame or the device's Picture. A draw must use the vertices its buffer held at the call, though
 * the pixels may be produced as late as Present, and only if the window wants the frame. Calls the
 * device cannot honour return D3DERR_INVALIDCALL, and several tests check that they leave state
 * and contents as they were.
 */
#include "every_frame.h"
#include "platform/d3d8/constants.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/direct3d8.h"
#include "platform/d3d8/vertex_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace platform;

namespace {

// The game's vertex buffer: 600 vertices.
constexpr uint32_t kGameBufferBytes = 600 * kTransformedVertexSize;

constexpr D3DDISPLAYMODE kDesktop{1920, 1080, 60, D3DFMT_X8R8G8B8};

// The parameters the game passes: a windowed device taking the window's size.
D3DPRESENT_PARAMETERS GameParameters() {
    D3DPRESENT_PARAMETERS p;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.Windowed = 1;
    return p;
}

// Members are destroyed in reverse order, so the buffer goes before the device, the device before
// the Direct3D8 object, and the window and system last. The device is created with a pointer to
// the window, which therefore has to be declared earlier.
struct DeviceFixture : ::testing::Test {
    NullSystem system;
    std::unique_ptr<NullWindow> shownWindow = EveryFrameWindow(system);
    NullWindow& window = *shownWindow;
    Direct3D8 d3d{kDesktop, system.Time(), false};
    std::unique_ptr<Direct3DDevice8> device;
    std::unique_ptr<Direct3DVertexBuffer8> buffer;

    void SetUp() override {
        D3DPRESENT_PARAMETERS p = GameParameters();
        ASSERT_EQ(d3d.CreateDevice(0, D3DDEVTYPE_HAL, &window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   p, device),
                  D3D_OK);
        ASSERT_EQ(device->CreateVertexBuffer(kGameBufferBytes, 0, kTransformedVertexFormat,
                                             D3DPOOL_DEFAULT, buffer),
                  D3D_OK);
    }
};

} // namespace

TEST(Direct3D8, ReportsTheDesktopModeOfAdapterZeroOnly) {
    NullSystem system;
    Direct3D8 d3d(kDesktop, system.Time(), false);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d.GetAdapterDisplayMode(0, mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1920u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d.GetAdapterDisplayMode(1, mode), D3DERR_INVALIDCALL);
}

TEST(Direct3D8, CreateDeviceTakesTheClientSizeAndRefusesWhatAWindowCannotTake) {
    // The defaults are the arguments of a call that succeeds, so a row names just what it changes
    // and its refusal can have no other cause. Rows are filled by position: to change flags,
    // adapter and type must be spelled out too.
    struct Case {
        const char* name;
        std::function<void(D3DPRESENT_PARAMETERS&)> change;
        uint32_t adapter = 0;
        int32_t type = D3DDEVTYPE_HAL;
        uint32_t flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        bool window = true;
    };
    const auto none = [](D3DPRESENT_PARAMETERS&) {};
    const Case refused[] = {
        {"full screen", [](auto& p) { p.Windowed = 0; }},
        {"another format", [](auto& p) { p.BackBufferFormat = D3DFMT_A8R8G8B8; }},
        {"two back buffers", [](auto& p) { p.BackBufferCount = 2; }},
        {"multisampling", [](auto& p) { p.MultiSampleType = 2; }},
        {"unknown swap effect", [](auto& p) { p.SwapEffect = 0; }},
        {"depth buffer", [](auto& p) { p.EnableAutoDepthStencil = 1; }},
        {"refresh rate", [](auto& p) { p.FullScreen_RefreshRateInHz = 60; }},
        {"presentation interval", [](auto& p) { p.FullScreen_PresentationInterval = 1; }},
        {"unknown flag", [](auto& p) { p.Flags = 4; }},
        {"huge back buffer", [](auto& p) { p.BackBufferWidth = 100000; }},
        {"adapter 1", none, 1},
        {"software device type", none, 0, D3DDEVTYPE_SW},
        {"no vertex processing", none, 0, D3DDEVTYPE_HAL, 0},
        {"two vertex processings", none, 0, D3DDEVTYPE_HAL,
         D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {"unknown behaviour", none, 0, D3DDEVTYPE_HAL,
         D3DCREATE_SOFTWARE_VERTEXPROCESSING | 0x1000},
        {"no window", none, 0, D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, false},
    };
    NullSystem system;
    std::unique_ptr<NullWindow> shownWindow = EveryFrameWindow(system);
    NullWindow& window = *shownWindow;
    Direct3D8 d3d(kDesktop, system.Time(), false);
    for (const Case& c : refused) {
        D3DPRESENT_PARAMETERS p = GameParameters();
        c.change(p);
        std::unique_ptr<Direct3DDevice8> device;
        EXPECT_EQ(
            d3d.CreateDevice(c.adapter, c.type, c.window ? &window : nullptr, c.flags, p, device),
            D3DERR_INVALIDCALL)
            << c.name;
        EXPECT_EQ(device, nullptr) << c.name;
    }

    // The same object and window now create a device, so the earlier refusals came from the
    // arguments and left nothing behind that blocks a valid call.
    D3DPRESENT_PARAMETERS p = GameParameters();
    std::unique_ptr<Direct3DDevice8> device;
    ASSERT_EQ(d3d.CreateDevice(0, D3DDEVTYPE_HAL, &window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, p,
                               device),
              D3D_OK);
    EXPECT_EQ(device->Width(), 640);
    EXPECT_EQ(device->Height(), 480);
    EXPECT_EQ(p.BackBufferWidth, 640u);
    EXPECT_EQ(p.BackBufferCount, 1u);
}

TEST_F(DeviceFixture, StartsWithTheOldDefaultsAndTakesTheGamesState) {
    const raster::State start = device->RasterState();
    // Comparing with raster::State{} ties the device's start to the rasterizer's own defaults; the
    // three checks below fix the values themselves, so changing both sides together still fails.
    EXPECT_EQ(start, raster::State{});
    EXPECT_EQ(start.addressU, raster::Address::Wrap);
    EXPECT_EQ(start.addressV, raster::Address::Wrap);
    EXPECT_EQ(start.cull, raster::Cull::CounterClockwise);
    EXPECT_EQ(device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    EXPECT_EQ(device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    // A BOOL of -1 has to count as true, just as 1 does; a comparison with 1 would leave blending
    // off. The anisotropic filters below are accepted too, but end up as linear in the expected
    // state.
    EXPECT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, -1), D3D_OK);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC), D3D_OK);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC), D3D_OK);
    raster::State expected;
    expected.blendEnable = true;
    expected.srcBlend = raster::Blend::SrcAlpha;
    expected.destBlend = raster::Blend::InvSrcAlpha;
    expected.magFilter = raster::Filter::Linear;
    expected.minFilter = raster::Filter::Linear;
    EXPECT_EQ(device->RasterState(), expected);
}

TEST_F(DeviceFixture, RefusesStatesAndValuesItDoesNotKnowAndKeepsItsState) {
    struct Case {
        const char* name;
        std::function<HRESULT(Direct3DDevice8&)> call;
    };
    // The values lie outside what the device takes, such as cull mode 4 or blend 11, or ask for a
    // second texture stage. Because no call may change the state, one device serves the whole
    // table and each row can be compared with the defaults.
    const Case cases[] = {
        {"z buffer state", [](auto& d) { return d.SetRenderState(7, 1); }},
        {"lighting state", [](auto& d) { return d.SetRenderState(137, 0); }},
        {"blend 0", [](auto& d) { return d.SetRenderState(D3DRS_SRCBLEND, 0); }},
        {"blend 11", [](auto& d) { return d.SetRenderState(D3DRS_DESTBLEND, 11); }},
        {"cull 4", [](auto& d) { return d.SetRenderState(D3DRS_CULLMODE, 4); }},
        {"stage 1", [](auto& d) { return d.SetTextureStageState(1, D3DTSS_MAGFILTER, 2); }},
        {"texcoord index", [](auto& d) { return d.SetTextureStageState(0, 11, 0); }},
        {"filter none", [](auto& d) { return d.SetTextureStageState(0, D3DTSS_MINFILTER, 0); }},
        {"filter 6", [](auto& d) { return d.SetTextureStageState(0, D3DTSS_MAGFILTER, 6); }},
        {"address border", [](auto& d) { return d.SetTextureStageState(0, D3DTSS_ADDRESSU, 4); }},
        {"colour op add", [](auto& d) { return d.SetTextureStageState(0, D3DTSS_COLOROP, 7); }},
        {"mip filter 3", [](auto& d) { return d.SetTextureStageState(0, D3DTSS_MIPFILTER, 3); }},
        {"other format", [](auto& d) { return d.SetVertexShader(0x142); }},
        {"texture stage 1", [](auto& d) { return d.SetTexture(1, nullptr); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(*device), D3DERR_INVALIDCALL) << c.name;
        EXPECT_EQ(device->RasterState(), raster::State{}) << c.name;
    }
}

TEST_F(DeviceFixture, FillIsBoundsCheckedAndCopiesNothingOnFailure) {
    std::vector<unsigned char> bytes(kGameBufferBytes + 1, 0xAB);
    EXPECT_EQ(D3DVertexBuffer8SetData(buffer.get(), 0, kGameBufferBytes, 0, bytes.data()), D3D_OK);
    std::vector<unsigned char> zeros(kGameBufferBytes + 1, 0);
    struct Case {
        uint32_t offset, size, flags;
    };
    // The rows start one byte late, ask for one byte too many, begin at the very end, and pass a
    // nonzero flag with a valid range. 0xFFFFFFFF + 2 is 1 in 32 bits, so a check that adds offset
    // and size without widening would let that row through.
    for (const Case c : {Case{1, kGameBufferBytes, 0}, Case{0, kGameBufferBytes + 1, 0},
                         Case{kGameBufferBytes, 1, 0}, Case{0xFFFFFFFF, 2, 0}, Case{0, 16, 1}}) {
        EXPECT_EQ(D3DVertexBuffer8SetData(buffer.get(), c.offset, c.size, c.flags, zeros.data()),
                  D3DERR_INVALIDCALL)
            << c.offset << "+" << c.size;
    }
    // The buffer was filled with 0xAB and the refused fills offered zeros, so even a partial copy
    // would show as a difference.
    EXPECT_EQ(std::memcmp(buffer->Vertices(), bytes.data(), kGameBufferBytes), 0)
        << "nothing was copied";
    EXPECT_EQ(D3DVertexBuffer8SetData(nullptr, 0, 0, 0, zeros.data()), D3DERR_INVALIDCALL);
}

TEST_F(DeviceFixture, DrawsOnlyInsideASceneAndWithinTheBuffer) {
    ASSERT_EQ(device->SetVertexShader(kTransformedVertexFormat), D3D_OK);
    EXPECT_EQ(device->SetStreamSource(0, buffer.get(), 28), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->SetStreamSource(0, buffer.get(), 32), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 60), D3DERR_INVALIDCALL) << "no scene";
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    // A triangle takes three vertices: 200 of them use all 600, 201 would need 603, and one
    // starting at 598 would need vertex 600, one past the end.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 200), D3D_OK) << "the whole buffer";
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 201), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 598, 1), D3DERR_INVALIDCALL);
    // In 32 bits 0x55555556 * 3 is 2, and 0xFFFFFFFF + 2 is 1, so a range check done without
    // widening would accept this huge draw.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0xFFFFFFFF, 0x55555556),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(5, 0, 1), D3DERR_INVALIDCALL) << "strips are not drawn";
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL)
        << "still in the scene";
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(DeviceFixture, ClearAndPresentShowTheFrameInTheWindow) {
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00123456, 1.0f, 0), D3D_OK);
    // The rectangle reaches past the 640 x 480 target and is clipped: pixel 639, 479 turns red,
    // while 629, 469, just outside its top left corner, keeps the first colour.
    const D3DRECT corner{630, 470, 700, 500};
    ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0), D3D_OK);
    const D3DRECT rect{0, 0, 1, 1};
    // A source rectangle is refused, and the refused call must not show anything, which the count
    // of 1 below confirms.
    EXPECT_EQ(device->Present(&rect, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_EQ(window.FramesShown(), 1);
    EXPECT_EQ(window.LastFrame()[0] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(window.LastFrame()[640 * 479 + 639] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(window.LastFrame()[640 * 469 + 629] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(device->Picture(), window.LastFrame());

    window.SetRefuseFrames(true);
    EXPECT_LT(device->Present(nullptr, nullptr, nullptr, nullptr), 0) << "a frame not shown fails";
}

namespace {

// A 10 x 10 square at (x, y) in one colour: two clockwise triangles.
std::vector<raster::Vertex> Square(float x, float y, uint32_t color) {
    // Clockwise matters because the default state culls counter-clockwise triangles. The two
    // halves share the diagonal from top right to bottom left, and the six vertices take 6 * 32 =
    // 192 bytes, the size the fills below use.
    const raster::Vertex tl{x, y, 0, 1, color, 0, 0, 0}, tr{x + 10, y, 0, 1, color, 0, 1, 0},
        bl{x, y + 10, 0, 1, color, 0, 0, 1}, br{x + 10, y + 10, 0, 1, color, 0, 1, 1};
    return {tl, tr, bl, tr, br, bl};
}

} // namespace

TEST_F(DeviceFixture, DrawsOnlyTheFramesTheWindowWantsWithTheSamePixels) {
    ASSERT_EQ(device->SetVertexShader(kTransformedVertexFormat), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, buffer.get(), 32), D3D_OK);
    const auto red = Square(20, 30, 0x00FF0000);
    const auto green = Square(100, 100, 0x0000FF00);
    // An ASSERT inside the lambda leaves only the lambda, which must return void for it to
    // compile. The buffer is refilled with green after the draws and before Present, so green
    // pixels would mean the vertices were read too late.
    auto frame = [&](int draws) {
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x000000FF, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(buffer->Fill(0, 192, red.data()), D3D_OK);
        for (int i = 0; i < draws; ++i) {
            ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
        }
        ASSERT_EQ(buffer->Fill(0, 192, green.data()), D3D_OK); // after the draws: not drawn
        ASSERT_EQ(device->EndScene(), D3D_OK);
    };

    window.SetWantsFrames(NullWindow::WantsFrames::kNoFrames);
    frame(1);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(window.FramesShown(), 0) << "a frame nobody would see is not drawn";

    window.SetWantsFrames(NullWindow::WantsFrames::kEveryFrame);
    for (const int draws : {1, 300}) { // 300 draws outgrow what a frame records
        frame(draws);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        const auto& shown = window.LastFrame();
        // Row 35, column 25 lies inside the red square, which covers columns 20 to 29 and rows 30
        // to 39; row 105, column 105 is where the green one would be. Column 30 already shows the
        // background.
        EXPECT_EQ(shown[35 * 640 + 25] & 0xFFFFFF, 0xFF0000u) << draws << " draws";
        EXPECT_EQ(shown[105 * 640 + 105] & 0xFFFFFF, 0x0000FFu) << draws << " draws";
        EXPECT_EQ(shown[30 * 640 + 30] & 0xFFFFFF, 0x0000FFu) << "the square's right edge is out";
    }
    EXPECT_EQ(window.FramesShown(), 2);
}

// A draw shows what its buffer held when it was drawn, though the buffer is
// refilled or dropped before Present, and a draw from another buffer does
// not disturb it.
TEST_F(DeviceFixture, DrawsWhatTheBuffersHeldAtTheDraw) {
    std::unique_ptr<Direct3DVertexBuffer8> other;
    ASSERT_EQ(device->CreateVertexBuffer(kGameBufferBytes, 0, kTransformedVertexFormat,
                                         D3DPOOL_DEFAULT, other),
              D3D_OK);
    const auto red = Square(20, 30, 0x00FF0000);
    const auto green = Square(100, 100, 0x0000FF00);
    const auto white = Square(300, 300, 0x00FFFFFF);
    ASSERT_EQ(device->SetVertexShader(kTransformedVertexFormat), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x000000FF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(buffer->Fill(0, 192, red.data()), D3D_OK);
    ASSERT_EQ(other->Fill(0, 192, green.data()), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, buffer.get(), 32), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, other.get(), 32), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // Unbinding first means the stream no longer refers to the second buffer when it is destroyed
    // below; what remains is the draw already made, which must not need the buffer.
    ASSERT_EQ(device->SetStreamSource(0, nullptr, 32), D3D_OK);
    ASSERT_EQ(buffer->Fill(0, 192, white.data()), D3D_OK);
    other.reset();
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const auto& shown = window.LastFrame();
    EXPECT_EQ(shown[35 * 640 + 25] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown[105 * 640 + 105] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shown[305 * 640 + 305] & 0xFFFFFF, 0x0000FFu) << "the refill came after the draw";
}

// A frame that repeats the last one with one square moved is redrawn only
// around the square, and comes out exactly as a full redraw on a fresh device;
// the window, told only that rectangle, ends up with the same picture.
TEST(Direct3DDevice8Redraw, RedrawingWhatChangedGivesTheFullFramesPixels) {
    // A complete device with its own system and window, so two of them share nothing. One is kept
    // through the whole path, while a fresh one draws each step with no earlier frame to build on.
    struct Drawer {
        NullSystem system;
        std::unique_ptr<NullWindow> shownWindow = EveryFrameWindow(system);
        NullWindow& window = *shownWindow;
        Direct3D8 d3d{kDesktop, system.Time(), false};
        std::unique_ptr<Direct3DDevice8> device;
        std::unique_ptr<Direct3DVertexBuffer8> buffer;

        Drawer() {
            D3DPRESENT_PARAMETERS p = GameParameters();
            EXPECT_EQ(d3d.CreateDevice(0, D3DDEVTYPE_HAL, &window,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, p, device),
                      D3D_OK);
            EXPECT_EQ(device->CreateVertexBuffer(kGameBufferBytes, 0, kTransformedVertexFormat,
                                                 D3DPOOL_DEFAULT, buffer),
                      D3D_OK);
            device->SetVertexShader(kTransformedVertexFormat);
            device->SetStreamSource(0, buffer.get(), 32);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            // With no texture set, alpha is taken from the vertex colour, so 0x80 makes a square
            // half transparent. Blending makes the comparison strict: redrawing over old pixels
            // without clearing them first would mix the colour in twice.
            device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        }

        // Half-transparent squares over a still one, the moving one at (x, y).
        const std::vector<uint32_t>& Frame(float x, float y) {
            std::vector<raster::Vertex> vertices = Square(40, 40, 0x80FF0000);
            const auto moving = Square(x, y, 0x8000FF00);
            vertices.insert(vertices.end(), moving.begin(), moving.end());
            // Two squares of six vertices, 12 * 32 bytes, make the four triangles drawn below; the
            // moving one comes last and so blends over the still one.
            EXPECT_EQ(buffer->Fill(0, 12 * 32, vertices.data()), D3D_OK);
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00102030, 1.0f, 0);
            device->BeginScene();
            EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 4), D3D_OK);
            device->EndScene();
            EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
            return device->Picture();
        }
    };
    Drawer playing;
    // The steps cover a start beside the still square, a part-pixel move that overlaps it, a
    // repeat where nothing changes, a larger overlap, and a jump to the bottom edge, where the old
    // place has to be restored far from the new one.
    const float path[][2] = {{30, 30}, {33.5f, 31}, {33.5f, 31}, {47.25f, 44.5f}, {600, 470}};
    for (const auto& at : path) {
        const std::vector<uint32_t> incremental = playing.Frame(at[0], at[1]);
        Drawer fresh;
        EXPECT_EQ(incremental, fresh.Frame(at[0], at[1])) << "square at " << at[0] << "," << at[1];
        // The window's frame relies on the rectangles it is told of, so one too small would leave
        // stale pixels there even if the device's own picture were right.
        EXPECT_EQ(playing.window.LastFrame(), incremental)
            << "the changed rectangles Present named cover every changed pixel";
    }
}
