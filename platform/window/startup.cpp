#include "platform/window/startup.h"

#include <SDL.h>
#include <cstring>

namespace platform {

// Initialises SDL video and events with signal handling on.
std::string StartPlatform() {
    SDL_SetMainReady();
    if (SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0") == SDL_FALSE) {
        return std::string("Cannot ask SDL to handle SIGINT and SIGTERM: ") + SDL_GetError();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return std::string("No display: SDL could not start video: ") + SDL_GetError();
    }
    return "";
}

// Shuts SDL down.
void StopPlatform() {
    SDL_Quit();
}

// Whether the running video driver is a real one.
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0;
}

} // namespace platform
