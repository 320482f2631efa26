/*
 * Wraps SDL's blocking message box, turning its status code into a string.
 */
#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

namespace platform {

std::string ShowSdlMessageBox(const std::string& title, const std::string& text,
                              SDL_Window* owner) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), owner) !=
        0) {
        // Copies the error text at once, as later SDL calls may overwrite it.
        return std::string("SDL_ShowSimpleMessageBox failed: ") + SDL_GetError();
    }
    return "";
}

} // namespace platform
