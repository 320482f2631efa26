#include "platform/sdl/sdl_pads.h"

#include <SDL.h>
#include <array>

#include "platform/system/host_stamp.h"

namespace platform {

namespace {

// The events one SDL_PeepEvents call takes.
constexpr int kBatch = 32;

// Drops controller changes while the window has no focus, as keys are.
class Dropped final : public ControllerSink {
  public:
    void HostControllerButton(int32_t /*slot*/, ControllerKeys::Button /*button*/, bool /*down*/,
                              Clock::TimePoint /*stamp*/) override {}
    void HostControllerStick(int32_t /*slot*/, float /*x*/, Clock::TimePoint /*stamp*/) override {}
    void HostControllerGone(int32_t /*slot*/, Clock::TimePoint /*stamp*/) override {}
};

} // namespace

SdlPads::~SdlPads() {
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
void SdlPads::Take(Clock& clock, ControllerSink& sink, bool feed) {
    if (!started_) {
        return;
    }
    SDL_PumpEvents();
    Dropped dropped;
    ControllerSink* to = feed ? &sink : &dropped;
    std::array<SDL_Event, kBatch> batch;
    for (;;) {
        const int taken = SDL_PeepEvents(batch.data(), kBatch, SDL_GETEVENT,
                                         SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED);
        const Clock::TimePoint now = clock.Now();
        const uint32_t ticks = SDL_GetTicks();
        for (int i = 0; i < taken; ++i) {
            const SDL_Event& event = batch[static_cast<size_t>(i)];
            // Plugging in and out is kept even without the focus.
            const bool device = event.type == SDL_CONTROLLERDEVICEADDED ||
                                event.type == SDL_CONTROLLERDEVICEREMOVED;
            controllers_.Take(event, TimeOfHostStamp(HostStamp{event.common.timestamp, ticks}, now),
                              device ? sink : *to);
        }
        if (taken < kBatch) {
            break;
        }
    }
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

} // namespace platform
