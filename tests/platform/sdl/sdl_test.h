// The SDL backend under SDL's dummy video driver, for its own tests: a fresh
// start of SDL for each test, a window on a fake clock, and helpers that push
// events at the window the way the system would.
#pragma once

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/null/fake_clock.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system/system.h"

namespace platform::testing {

// Pushes an event on SDL's queue as the system would, failing the test if SDL refuses.
inline void PushEvent(SDL_Event event) {
    if (SDL_PushEvent(&event) != 1) {
        ADD_FAILURE() << SDL_GetError();
    }
}

// A key going down or up in window `windowId`.
inline void PushKeyEvent(uint32_t windowId, SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    PushEvent(event);
}

// A window event (focus lost, close, exposed...) of window `windowId`.
inline void PushWindowEventTo(uint32_t windowId, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = static_cast<Uint8>(id);
    PushEvent(event);
}

class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
        StartProblem problem;
        system = StartSdlSystem(nullptr, problem);
        ASSERT_NE(system, nullptr) << problem.detail;
        std::string error;
        window = SdlWindow::Create(clock, error);
        ASSERT_NE(window, nullptr) << error;
        window->PumpMessages(); // whatever SDL says about a new window
    }

    void TearDown() override {
        window.reset();
        system.reset();
    }

    void Push(SDL_Event event) { PushEvent(event); }

    void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
        PushKeyEvent(window->WindowId(), scancode, down, repeat);
    }

    void PushWindowEvent(SDL_WindowEventID id) { PushWindowEventTo(window->WindowId(), id); }

    FakeClock clock;
    std::unique_ptr<System> system;
    std::unique_ptr<SdlWindow> window;
};

} // namespace platform::testing
