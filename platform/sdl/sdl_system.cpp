#include "platform/sdl/sdl_system.h"

#include <SDL.h>
#include <cstdlib>
#include <stdexcept>

#include "platform/desktop/stop_signals.h"
#include "platform/message_box/sdl_message_box.h"
#include "platform/sdl/display_lost.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/startup.h"

namespace platform {

namespace {

// The SDL window of one of this backend's windows (null once closed).
SDL_Window* HandleOf(const Window* window) {
    return window != nullptr ? static_cast<const SdlWindow*>(window)->Handle() : nullptr;
}

} // namespace

std::string AskedVideoDriver() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked != nullptr ? asked : "";
}

// Starts SDL video and events, or says why it could not.
std::unique_ptr<System> StartSdlSystem(DisplayLostHandler onDisplayLost, StartProblem& problem,
                                       const std::string& driver) {
    SetDisplayLostHandler(onDisplayLost);
    if (!StartPlatform(driver, problem)) {
        return nullptr;
    }
    return std::make_unique<SdlSystem>();
}

// Shuts SDL down.
SdlSystem::~SdlSystem() {
    StopPlatform();
}

// The hidden SDL window on the steady clock.
std::unique_ptr<Window> SdlSystem::CreateMainWindow(std::string& error) {
    return SdlWindow::Create(clock_, error);
}

// SDL_GetBasePath without its trailing separator.
std::string SdlSystem::ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        throw std::runtime_error(std::string("Cannot find the program's folder: ") +
                                 SDL_GetError());
    }
    std::string folder(base);
    SDL_free(base);
    while (folder.size() > 1 && folder.back() == kPathSeparator) {
        folder.pop_back();
    }
    return folder;
}

// The desktop mode of the display the window is on (display 0 once it is closed).
bool SdlSystem::DesktopMode(const Window& window, DisplayMode& mode, std::string& error) {
    int display = 0;
    if (SDL_Window* handle = HandleOf(&window)) {
        display = SDL_GetWindowDisplayIndex(handle);
        if (display < 0) {
            error = std::string("SDL_GetWindowDisplayIndex failed: ") + SDL_GetError();
            return false;
        }
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
        error = std::string("SDL_GetDesktopDisplayMode failed: ") + SDL_GetError();
        return false;
    }
    mode = DisplayMode{desktop.w, desktop.h, desktop.refresh_rate};
    return true;
}

// SDL's simple message box.
MessageBoxProblem SdlSystem::ShowMessageBox(Window* owner, const std::string& title,
                                            const std::string& text) {
    return ShowSdlMessageBox(title, text, HandleOf(owner));
}

bool SdlSystem::HasDisplay() const {
    return platform::HasDisplay();
}

void SdlSystem::ReleaseStopRequests() {
    ReleaseStopSignals();
}

} // namespace platform
