// Set-up of everything the game loop needs from the graphics and input API,
// once, from the load handler, before the level is built and the window is
// shown: the device in the window with its fixed render state, the keyboard
// with its change event, the texture atlas and the vertex buffer.
#pragma once

#include "directx/directx_objects.h"
#include "platform/events/directx8.h"
#include "platform/events/directx_event8.h"
#include "platform/window/window.h"

#include <string>

// The atlas's file name, looked for in the program's folder.
constexpr const char* kAtlasFile = "stick.bmp";
// The vertex buffer: 600 vertices of 32 bytes.
constexpr uint32_t kVertexBufferBytes = 19200;

// Creates every object into `dx`, in the old program's order, checking each
// call; the first failure raises a GameError (objects made before it stay).
// `sink` hears keyboard changes; the atlas is read from `programFolder`.
// Called by the load handler only.
void Intialize(DirectXObjects& dx, platform::Window& window, platform::DirectXEvent8& sink,
               const std::string& programFolder, platform::PlatformOptions options = {});
