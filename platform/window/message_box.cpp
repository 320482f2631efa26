#include "platform/window/message_box.h"

#include <SDL.h>

#include "platform/window/window.h"

namespace platform {

// SDL's simple message box, or a record of it on a headless window.
std::string ShowMessageBox(Window* owner, const std::string& title, const std::string& text) {
    if (owner != nullptr && owner->Headless()) {
        owner->RecordMessage(title, text);
        return "";
    }
    SDL_Window* parent = owner != nullptr ? owner->Handle() : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), parent) !=
        0) {
        return std::string("SDL_ShowSimpleMessageBox failed: ") + SDL_GetError();
    }
    return "";
}

} // namespace platform
