/*
 * Shows the box through SDL and, when that fails, sorts the failure by searching the wording of
 * SDL's error text.
 */
#include "platform/message_box/sdl_message_box.h"

#include <SDL.h>

namespace platform {

MessageBoxProblem ShowSdlMessageBox(const std::string& title, const std::string& text,
                                    SDL_Window* owner) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), owner) ==
        0) {
        return {};
    }
    // Copied at once, because SDL owns the returned buffer and a later SDL call may overwrite it.
    const std::string error = SDL_GetError();
    MessageBoxProblem problem{MessageBoxProblem::Kind::kOther,
                              "SDL_ShowSimpleMessageBox failed: " + error, ""};
    // SDL's X11 box says "Couldn't load font"; where it cannot draw, SDL runs zenity.
    if (error.find("font") != std::string::npos || error.find("zenity") != std::string::npos) {
        // Only the kind and remedy change, so the detail still carries SDL's own error.
        problem.kind = MessageBoxProblem::Kind::kNoFonts;
        problem.remedy = "install the package xfonts-base (on Debian: sudo apt-get install "
                         "xfonts-base), or zenity where there is no X11";
    }
    return problem;
}

} // namespace platform
