// Every object of the graphics and input API that the main window holds for
// the whole run, created by Intialize and never released one by one: they go
// when the window's state goes, in the reverse order of these members.
#pragma once

#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/direct3d8.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"
#include "platform/dinput8/directinput8.h"
#include "platform/dinput8/directinput_device8.h"
#include "platform/directx8/directx8.h"

#include <cstdint>
#include <memory>

struct DirectXObjects {
    std::unique_ptr<platform::DirectX8> Dx;
    std::unique_ptr<platform::Direct3D8> D3D;
    platform::D3DDISPLAYMODE DispMode;
    platform::D3DPRESENT_PARAMETERS D3DWindow;
    std::unique_ptr<platform::Direct3DDevice8> D3DDevice;
    std::unique_ptr<platform::D3DX8> D3DX;
    std::unique_ptr<platform::DirectInput8> DI;
    std::unique_ptr<platform::DirectInputDevice8> DIDevice;
    int32_t EventHandle = 0;
    std::unique_ptr<platform::Direct3DTexture8> Texture;
    std::unique_ptr<platform::Direct3DVertexBuffer8> VertexBuffer;
};
