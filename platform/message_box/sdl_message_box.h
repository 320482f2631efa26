// SDL's message box, which needs no SDL window and no SDL video: on X11 its
// own box, on Wayland zenity's. The desktop's Wayland backend shows its
// boxes with it too, since Wayland has none of its own.
#pragma once

#include <string>

#include "platform/system/system.h"

struct SDL_Window;

namespace platform {

// Shows `text` under `title` with one OK button, over `owner` (may be null),
// until the player presses OK. Says whether it was shown, and why not: on X11
// the box draws with the X core fonts, and where there is no X11 SDL runs
// zenity, so a box that failed for either is a box without its fonts.
MessageBoxProblem ShowSdlMessageBox(const std::string& title, const std::string& text,
                                    SDL_Window* owner = nullptr);

} // namespace platform
