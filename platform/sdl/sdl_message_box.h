// SDL's message box, which needs no SDL window and no SDL video: on X11 its
// own box, on Wayland zenity's. The desktop's Wayland backend shows its
// boxes with it too, since Wayland has none of its own.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// Shows `text` under `title` with one OK button, over `owner` (may be null),
// until the player presses OK. "" when shown, else why it could not be.
std::string ShowSdlMessageBox(const std::string& title, const std::string& text,
                              SDL_Window* owner = nullptr);

} // namespace platform
