// Game controllers through SDL's game-controller API for a window that is not
// SDL's (the desktop's Wayland window): SDL's controller subsystem alone, no
// SDL video. The window waits on the pads' watch beside its own host, and
// pumps SDL when the watch had news or a pad that cannot be waited on is
// connected (then once per display refresh).
#pragma once

#include <string>

#include "platform/controllers/controller_watch.h"
#include "platform/controllers/sdl_controllers.h"
#include "platform/system/clock.h"
#include "platform/system/controller_keys.h"

namespace platform {

class SdlPads {
  public:
    ~SdlPads();

    // Starts SDL's controller subsystem and the watch; false with `error`
    // when SDL refuses. A watch that cannot start is said on stderr: the pads
    // are then looked at once a refresh while one is connected.
    bool Start(std::string& error);

    // Pumps SDL and hands `sink` what the controllers did, stamped on
    // `clock` (the window core ignores them while it has no focus).
    void Take(Clock& clock, ControllerSink& sink);

    // Whether the window must look once a refresh: a connected pad cannot be
    // waited on.
    bool NeedsLooks() const { return watching_ ? watch_.NeedsLooks() : controllers_.Any(); }

    // What to wait on, and after the wait whether SDL should be pumped
    // (controller_watch.h).
    size_t AddTo(std::span<pollfd> fds) const { return watching_ ? watch_.AddTo(fds) : 0; }
    bool TakeWoken(std::span<const pollfd> fds) { return watch_.Take(fds); }

  private:
    ControllerWatch watch_; // before controllers_, which tell it what they close
    SdlControllers controllers_;
    bool watching_ = false;
    bool started_ = false;
};

} // namespace platform
