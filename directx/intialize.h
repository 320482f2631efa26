// Set-up of everything the game loop needs from the graphics and input API,
// once, from the load handler, before the level is built and the window is
// shown: the device in the window with its fixed render state, the keyboard
// with its change event, the texture atlas and the vertex buffer.
#pragma once

#include "directx/directx_objects.h"
#include "game/world.h"
#include "platform/directx8/directx8.h"
#include "platform/events/directx_event8.h"
#include "platform/system/system.h"

#include <string>

// The atlas's file name, looked for in the program's folder.
constexpr const char* kAtlasFile = "stick.bmp";
// The vertex buffer: the first 600 vertices of the world's table, as RenderMe
// uploads them.
constexpr uint32_t kVertexBufferVertices = 600;
constexpr uint32_t kVertexBufferBytes = kVertexBufferVertices * sizeof(game::TLVertex);
static_assert(kVertexBufferVertices <= static_cast<uint32_t>(game::kVertexSlots));

// Creates every object into `dx` on `system` and its `window`: the device
// with its render state, then the keyboard with its event, then the atlas and
// the vertex buffer, checking each call; the first failure raises a GameError
// (objects made before it stay). `sink` hears keyboard changes; the atlas is
// read from `programFolder`. Called by the load handler only. (The name's
// spelling is the program's own.)
void Intialize(DirectXObjects& dx, platform::System& system, platform::Window& window,
               platform::DirectXEvent8& sink, const std::string& programFolder,
               platform::PlatformOptions options = {});

// The graphics half of Intialize, for benchmarks that draw the game's frames
// without a keyboard: the same calls in the same order, less the keyboard's.
void IntializeGraphics(DirectXObjects& dx, platform::System& system, platform::Window& window,
                       const std::string& programFolder, platform::PlatformOptions options = {});
