// A headless SDL session and window for tests: SDL's dummy video driver, a
// fresh start of SDL for each test, and helpers that push events at the
// window the way the system would.
#pragma once

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/window/startup.h"
#include "platform/window/window.h"

namespace platform::testing {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
        ASSERT_EQ(StartPlatform(), "");
        std::string error;
        window = Window::Create(error);
        ASSERT_NE(window, nullptr) << error;
        window->PumpMessages(); // whatever SDL says about a new window
    }

    void TearDown() override {
        window.reset();
        StopPlatform();
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = window->WindowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        Push(event);
    }

    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->WindowId();
        event.window.event = static_cast<Uint8>(id);
        Push(event);
    }

    std::unique_ptr<Window> window;
};

} // namespace platform::testing
