/*
 * Turns SDL's base path into an owned string, or throws when SDL gives none.
 */
#include "platform/window/program_folder.h"

#include <SDL.h>
#include <stdexcept>

namespace platform {

// SDL_GetBasePath without its trailing separator.
std::string ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        throw std::runtime_error(std::string("Cannot find the program's folder: ") +
                                 SDL_GetError());
    }
    std::string folder(base);
    SDL_free(base);
    // Stops at one character, so a root folder of "/" stays whole.
    while (folder.size() > 1 && folder.back() == kPathSeparator) {
        folder.pop_back();
    }
    return folder;
}

} // namespace platform
