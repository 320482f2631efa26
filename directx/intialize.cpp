/*
 * Builds the graphics and input objects in `dx` step by step, each step using what the one before
 * it left there. Both entry points share the device and resource steps; the full one sets up the
 * keyboard between them. The keyboard step needs `dx.Dx`, and the resource step needs
 * `dx.D3DDevice` and `dx.D3DX`, so the device step comes first. A failed check leaves by
 * exception, so later lines use the new pointers without testing them.
 */
#include "directx/intialize.h"

#include "directx/check.h"
#include "platform/d3d8/constants.h"
#include "platform/dinput8/dinput8_types.h"

using namespace game;

using namespace platform;

namespace {

constexpr int32_t kAlphaBlendOn = -1; // true, written with every bit set
constexpr uint32_t kKeyBufferSize = 10000;
constexpr uint32_t kColorKeyBlack = 0xFF000000;

// The Direct3D device in the window and its fixed state.
void CreateDevice(DirectXObjects& dx, System& system, Window& window, PlatformOptions options) {
    dx.Dx = std::make_unique<DirectX8>(system, window, options);
    Check(dx.Dx->Direct3DCreate(dx.D3D), Task::kSettingUpGraphics, "Direct3DCreate",
          dx.Dx->LastError());
    Check(dx.D3D->GetAdapterDisplayMode(0, dx.DispMode), Task::kSettingUpGraphics,
          "GetAdapterDisplayMode");
    // Cleared first because DirectXObjects gives this member no initial value. The back buffer
    // then takes the desktop's format, as a windowed device shares the screen with it.
    dx.D3DWindow = D3DPRESENT_PARAMETERS{};
    dx.D3DWindow.BackBufferFormat = dx.DispMode.Format;
    dx.D3DWindow.SwapEffect = D3DSWAPEFFECT_FLIP;
    dx.D3DWindow.Windowed = 1;
    Check(dx.D3D->CreateDevice(0, D3DDEVTYPE_HAL, &window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                               dx.D3DWindow, dx.D3DDevice),
          Task::kSettingUpGraphics, "CreateDevice");
    // Direct3D 8 takes a vertex format code here as well as a shader. It stays set, so RenderMe
    // draws without naming the format again.
    Check(dx.D3DDevice->SetVertexShader(kTransformedVertexFormat), Task::kSettingUpGraphics,
          "SetVertexShader");
    dx.D3DX = std::make_unique<D3DX8>();
    // With the next two states, a pixel becomes source * alpha + target * (1 - alpha): 200 drawn
    // over 50 gives 50 at alpha 0 and 200 at full alpha.
    Check(dx.D3DDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), Task::kSettingUpGraphics,
          "SetRenderState(D3DRS_SRCBLEND)");
    Check(dx.D3DDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
          Task::kSettingUpGraphics, "SetRenderState(D3DRS_DESTBLEND)");
    Check(dx.D3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, kAlphaBlendOn),
          Task::kSettingUpGraphics, "SetRenderState(D3DRS_ALPHABLENDENABLE)");
    Check(dx.D3DDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC),
          Task::kSettingUpGraphics, "SetTextureStageState(D3DTSS_MAGFILTER)");
    Check(dx.D3DDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC),
          Task::kSettingUpGraphics, "SetTextureStageState(D3DTSS_MINFILTER)");
}

// The keyboard, acquired, signalling `sink` on every change.
void CreateKeyboard(DirectXObjects& dx, Window& window, DirectXEvent8& sink) {
    Check(dx.Dx->DirectInputCreate(dx.DI), Task::kSettingUpKeyboard, "DirectInputCreate",
          dx.Dx->LastError());
    Check(dx.DI->CreateDevice(GUID_SYSKEYBOARD, dx.DIDevice), Task::kSettingUpKeyboard,
          "CreateDevice");
    Check(dx.DIDevice->SetProperty(DIPROP_BUFFERSIZE, DIPROPDWORD{DIPH_DEVICE, 0, kKeyBufferSize}),
          Task::kSettingUpKeyboard, "SetProperty");
    Check(dx.DIDevice->SetCommonDataFormat(DIFORMAT_KEYBOARD), Task::kSettingUpKeyboard,
          "SetCommonDataFormat");
    // Shared with other programs, and still reporting keys while the window is not in front.
    Check(dx.DIDevice->SetCooperativeLevel(&window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
          Task::kSettingUpKeyboard, "SetCooperativeLevel");
    // This call returns a handle, not an HRESULT, so a value of zero or less is turned into E_FAIL
    // below. The handle is kept because the callback ignores other event ids.
    dx.EventHandle = dx.Dx->CreateEvent(&sink);
    if (dx.EventHandle <= 0) {
        Check(E_FAIL, Task::kSettingUpKeyboard, "CreateEvent", "no event handle");
    }
    Check(dx.DIDevice->SetEventNotification(dx.EventHandle), Task::kSettingUpKeyboard,
          "SetEventNotification");
    // Last, because DirectInput refuses changes to the buffer size, data format, cooperative level
    // or event while the device is acquired.
    Check(dx.DIDevice->Acquire(), Task::kSettingUpKeyboard, "Acquire");
}

// The atlas from the program's folder, the vertex buffer, and the atlas bound
// to stage 0.
void CreateResources(DirectXObjects& dx, const std::string& programFolder) {
    const std::string path = programFolder + kPathSeparator + kAtlasFile;
    // One mip level, with opaque black texels made transparent so that blending leaves the
    // background there. The result is stored first so that LastFailure is read after the load.
    const HRESULT loaded = dx.D3DX->CreateTextureFromFileEx(
        dx.D3DDevice.get(), path, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
        D3DX_FILTER_POINT, D3DX_FILTER_POINT, kColorKeyBlack, nullptr, nullptr, dx.Texture);
    CheckLoad(loaded, "CreateTextureFromFileEx", dx.D3DX->LastFailure());
    Check(dx.D3DDevice->CreateVertexBuffer(kVertexBufferBytes, 0, kTransformedVertexFormat,
                                           D3DPOOL_DEFAULT, dx.VertexBuffer),
          Task::kSettingUpGraphics, "CreateVertexBuffer");
    // RenderMe sets no texture and relies on this binding; `dx.Texture` remains the owner.
    Check(dx.D3DDevice->SetTexture(0, dx.Texture.get()), Task::kSettingUpGraphics, "SetTexture");
}

} // namespace

// The device, the keyboard, then the resources.
void Intialize(DirectXObjects& dx, System& system, Window& window, DirectXEvent8& sink,
               const std::string& programFolder, PlatformOptions options) {
    CreateDevice(dx, system, window, options);
    CreateKeyboard(dx, window, sink);
    CreateResources(dx, programFolder);
}

// The device, then the resources.
void IntializeGraphics(DirectXObjects& dx, System& system, Window& window,
                       const std::string& programFolder, PlatformOptions options) {
    CreateDevice(dx, system, window, options);
    // Without the keyboard step, a fresh `dx` keeps a null DIDevice, which ReadKeys checks for,
    // and an EventHandle of 0.
    CreateResources(dx, programFolder);
}
