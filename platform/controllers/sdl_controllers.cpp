/*
 * Keeps SDL's open controllers in a fixed array of slots and turns SDL's controller events into
 * calls on a sink. A slot is free exactly when its controller pointer is null, and open_ counts
 * the others, so opening and closing must change both together. SlotOf links the two sides: SDL
 * names an open controller by instance id, while the sink and the optional watch are told slot
 * numbers.
 */
#include "platform/controllers/sdl_controllers.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

#include "platform/controllers/controller_watch.h"

namespace platform {

// Opens the device in the first free slot.
int32_t SdlControllers::Open(int32_t index, std::string& error) {
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr) {
        error = std::string("SDL_GameControllerOpen failed: ") + SDL_GetError();
        return -1;
    }
    // A device index can shift as devices come and go; the instance id stays with the controller,
    // so that is what the slot stores.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (const int32_t known = SlotOf(id); known >= 0) {
        SDL_GameControllerClose(controller); // SDL counts opens: one close for this one
        return known;
    }
    // The lowest free slot is taken: if slot 0 was closed while slot 1 is still open, the next
    // controller gets slot 0.
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].controller == nullptr) {
            slots_[slot] = Slot{controller, id};
            ++open_;
            if (watch_ != nullptr) {
                watch_->Follow(static_cast<int32_t>(slot),
                               SDL_JoystickPath(SDL_GameControllerGetJoystick(controller)));
            }
            return static_cast<int32_t>(slot);
        }
    }
    // No slot holds this handle, so nothing else could close it later.
    SDL_GameControllerClose(controller);
    error = "more than " + std::to_string(WindowCore::kMaxControllers) +
            " game controllers are connected; this one is not used";
    return -1;
}

bool SdlControllers::WatchWith(ControllerWatch& watch) {
    std::string why;
    if (!watch.Start(why)) {
        std::fprintf(stderr, "game controllers cannot be waited on: %s\n", why.c_str());
        return false;
    }
    // Set only after a successful start, so null means there is no watch. The pointer is not
    // owned: the watch must outlive this object, whose destructor still calls Forget on it.
    watch_ = &watch;
    return true;
}

int32_t SdlControllers::Close(int32_t id) {
    const int32_t slot = SlotOf(id);
    if (slot >= 0) {
        SDL_GameControllerClose(slots_[static_cast<size_t>(slot)].controller);
        slots_[static_cast<size_t>(slot)] = Slot{};
        --open_;
        if (watch_ != nullptr) {
            watch_->Forget(slot);
        }
    }
    return slot;
}

int32_t SdlControllers::SlotOf(int32_t id) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        // The null test matters for id -1, which an empty slot also carries.
        if (slots_[slot].controller != nullptr && slots_[slot].id == id) {
            return static_cast<int32_t>(slot);
        }
    }
    return -1;
}

// A second call finds only null slots and does nothing, so an owner may call this before the
// destructor does.
void SdlControllers::CloseAll() {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].controller != nullptr) {
            SDL_GameControllerClose(slots_[slot].controller);
            slots_[slot] = Slot{};
            if (watch_ != nullptr) {
                watch_->Forget(static_cast<int32_t>(slot));
            }
        }
    }
    open_ = 0;
}

// Plugging, unplugging, the buttons and the stick the game reads.
void SdlControllers::Take(const SDL_Event& event, Clock::TimePoint stamp, ControllerSink& sink) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        std::string error;
        // Here `which` is a device index; in the other events it is an instance id.
        if (Open(event.cdevice.which, error) < 0) {
            // The keyboard and the other controllers still play.
            std::fprintf(stderr, "a game controller is not used: %s\n", error.c_str());
        }
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // The slot is already free when the sink hears of it, and is -1 if the controller had
        // none.
        sink.HostControllerGone(Close(event.cdevice.which), stamp);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        const int32_t slot = SlotOf(event.cbutton.which);
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            sink.HostControllerButton(slot, ControllerKeys::Button::kDpadLeft, down, stamp);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            sink.HostControllerButton(slot, ControllerKeys::Button::kDpadRight, down, stamp);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            sink.HostControllerButton(slot, ControllerKeys::Button::kSouth, down, stamp);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            // The axis runs from -32768 to 32767, so full left gives about -1.00003 and is held at
            // -1; 16384 gives about 0.5.
            const float x = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
            sink.HostControllerStick(SlotOf(event.caxis.which), x, stamp);
        }
        break;
    default:
        break;
    }
}

} // namespace platform
