// Game controllers through SDL's game-controller API for a window that is not
// SDL's (the desktop's Wayland window): SDL's controller subsystem alone, no
// SDL video. The window pumps it as it takes its own host's events; SDL
// gives nothing to wait on, so while a controller is connected the window
// looks once per display refresh.
#pragma once

#include <string>

#include "platform/sdl/sdl_controllers.h"
#include "platform/system/clock.h"
#include "platform/system/controller_keys.h"

namespace platform {

class SdlPads {
  public:
    ~SdlPads();

    // Starts SDL's controller subsystem; false with `error` when SDL refuses.
    bool Start(std::string& error);

    // Pumps SDL and hands `sink` what the controllers did, stamped on
    // `clock`; with `feed` false (the window has no focus) it is dropped.
    void Take(Clock& clock, ControllerSink& sink, bool feed);

    bool Any() const { return controllers_.Any(); }

  private:
    SdlControllers controllers_;
    bool started_ = false;
};

} // namespace platform
