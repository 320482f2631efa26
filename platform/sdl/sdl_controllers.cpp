/*
 * Holds opened SDL controllers in a fixed table whose slot numbers stay put while a device is
 * connected. Open takes SDL's device index, but Close and SlotOf go by the instance id stored at
 * opening. The open count changes along with the table.
 */
#include "platform/sdl/sdl_controllers.h"

#include <SDL.h>

namespace platform {

// Opens the device in the first free slot.
int32_t SdlControllers::Open(int32_t index, std::string& error) {
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr) {
        error = std::string("SDL_GameControllerOpen failed: ") + SDL_GetError();
        return -1;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (const int32_t known = SlotOf(id); known >= 0) {
        SDL_GameControllerClose(controller); // SDL counts opens: one close for this one
        return known;
    }
    // With slots 0 and 1 taken, closing 0 leaves 1 in place, and the next new device gets 0.
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].controller == nullptr) {
            slots_[slot] = Slot{controller, id};
            ++open_;
            return static_cast<int32_t>(slot);
        }
    }
    SDL_GameControllerClose(controller);
    error = "more than " + std::to_string(WindowCore::kMaxControllers) +
            " game controllers are connected; this one is not used";
    return -1;
}

// Returns the slot just emptied, or -1 when the id was not open.
int32_t SdlControllers::Close(int32_t id) {
    const int32_t slot = SlotOf(id);
    if (slot >= 0) {
        SDL_GameControllerClose(slots_[static_cast<size_t>(slot)].controller);
        slots_[static_cast<size_t>(slot)] = Slot{};
        --open_;
    }
    return slot;
}

int32_t SdlControllers::SlotOf(int32_t id) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        // An empty slot's id means nothing, so the pointer is tested too.
        if (slots_[slot].controller != nullptr && slots_[slot].id == id) {
            return static_cast<int32_t>(slot);
        }
    }
    return -1;
}

// Emptied slots are skipped, so a second call closes nothing twice.
void SdlControllers::CloseAll() {
    for (Slot& slot : slots_) {
        if (slot.controller != nullptr) {
            SDL_GameControllerClose(slot.controller);
            slot = Slot{};
        }
    }
    open_ = 0;
}

} // namespace platform
