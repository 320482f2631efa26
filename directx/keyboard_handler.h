// The keyboard's change notification: the whole keyboard state copied into
// KeyDown. The only writer of KeyDown, and the only place that catches the
// program's errors.
#pragma once

#include "directx/directx_objects.h"
#include "game/world.h"
#include "platform/system/system.h"

#include <cstdint>

// The one text the handler shows when the keyboard cannot be read.
constexpr const char* kKeyboardFailure = "its happened";

// Sets KeyDown[k] for exactly the codes whose state byte is 0x80 (a byte of
// 0x81 or 0xFF leaves the key up) and clears every other key.
void CopyKeyState(game::World& world, const uint8_t (&state)[game::kKeyCodes]);

// For the event `eventid` (anything but dx.EventHandle is ignored): reads the
// keyboard and sets KeyDown[k] for exactly the codes whose state byte is 0x80.
// If the read fails, shows "its happened" in `system`'s modal box titled
// `title`, owned by `window`, and leaves KeyDown as it was. Called from inside
// the message pump, through the main window's DXCallback.
void DirectXEvent8_DXCallback(DirectXObjects& dx, game::World& world, int32_t eventid,
                              platform::System& system, platform::Window* window,
                              const char* title);
