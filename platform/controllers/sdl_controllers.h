// The game controllers SDL has open for the window, each in a slot of the
// window core (WindowCore::kMaxControllers of them). SDL's game-controller
// API names the buttons and axes by an Xbox layout from its mapping
// database, whatever the pad; the window feeds the core the d-pad's left and
// right, the bottom face button and the left stick's x.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/system/window_core.h"

namespace platform {
class ControllerWatch;
}

// SDL names its controller type so; the name is not ours to change.
struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier)
union SDL_Event;

namespace platform {

class SdlControllers {
  public:
    ~SdlControllers() { CloseAll(); }

    // Called for SDL_CONTROLLERDEVICEADDED: opens device `index` in a free
    // slot. -1 with `error` when SDL refuses it or every slot is taken; the
    // slot it already has when it is open.
    int32_t Open(int32_t index, std::string& error);

    // Called for SDL_CONTROLLERDEVICEREMOVED: closes the controller with
    // SDL instance id `id`; its slot, or -1 when it was not ours.
    int32_t Close(int32_t id);

    // The slot of the controller with SDL instance id `id`, or -1.
    int32_t SlotOf(int32_t id) const;

    // Whether any controller is open (SDL's devices are then looked at).
    bool Any() const { return open_ > 0; }

    void CloseAll();

    // Starts `watch` and tells it of each controller opened and closed from
    // then on. False when it cannot start, said on stderr: the window then
    // looks at a connected controller once a refresh, and notices one
    // plugged in when something else wakes it.
    bool WatchWith(ControllerWatch& watch);

    // One of SDL's controller events (added, removed, a button, an axis),
    // opened, closed or reported to `sink` as the d-pad's left and right, the
    // bottom face button (A) and the left stick's x. Other events: nothing.
    void Take(const SDL_Event& event, Clock::TimePoint stamp, ControllerSink& sink);

  private:
    struct Slot {
        _SDL_GameController* controller = nullptr;
        int32_t id = -1;
    };
    std::array<Slot, WindowCore::kMaxControllers> slots_{};
    int32_t open_ = 0;
    ControllerWatch* watch_ = nullptr;
};

} // namespace platform
