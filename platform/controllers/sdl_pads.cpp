/*
 * Runs SDL's controller subsystem and drains its queued events into the slots of controllers_,
 * with SDL's tick stamps turned into times on the caller's clock. Until Start has succeeded, Take
 * does nothing.
 */
#include "platform/controllers/sdl_pads.h"

#include <SDL.h>
#include <array>

#include "platform/system/host_stamp.h"

namespace platform {

namespace {

// The events one SDL_PeepEvents call takes.
constexpr int kBatch = 32;

} // namespace

SdlPads::~SdlPads() {
    // Must come before the subsystem quits; the member's own destructor runs only after this body.
    controllers_.CloseAll();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlPads::Start(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) failed: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    watching_ = controllers_.WatchWith(watch_);
    return true;
}

// SDL's controller events in batches; its joystick events, which nothing
// reads, dropped so that they do not pile up.
void SdlPads::Take(Clock& clock, ControllerSink& sink) {
    if (!started_) {
        return;
    }
    SDL_PumpEvents();
    std::array<SDL_Event, kBatch> batch;
    for (;;) {
        const int taken = SDL_PeepEvents(batch.data(), kBatch, SDL_GETEVENT,
                                         SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED);
        // Both clocks are read together to relate them: a stamp of 960 against ticks of 1000 is 40
        // ms old.
        const Clock::TimePoint now = clock.Now();
        const uint32_t ticks = SDL_GetTicks();
        for (int i = 0; i < taken; ++i) {
            const SDL_Event& event = batch[static_cast<size_t>(i)];
            controllers_.Take(event, TimeOfHostStamp(HostStamp{event.common.timestamp, ticks}, now),
                              sink);
        }
        // A short batch, or -1 on error, ends the loop; 70 events come as 32, 32 and 6.
        if (taken < kBatch) {
            break;
        }
    }
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

} // namespace platform
