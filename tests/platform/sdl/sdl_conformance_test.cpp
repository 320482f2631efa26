// The window rules on the SDL backend, under SDL's dummy video driver: the
// harness plays the host by pushing SDL events, and reads the window surface.
// Nothing arrives while the dummy driver waits, so no event can end a rest,
// and SDL's keyboard never holds a pushed key. This runs the window with no
// display (no X connection: its waits have nothing to wait for, and the core
// sleeps on the clock); the same rules on a real X server are
// x11_conformance_test.cpp's.
#include <SDL.h>
#include <cstdlib>

#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system/system.h"
#include "tests/platform/sdl/sdl_test.h"
#include "tests/platform/system/hosted_clock.h"
#include "tests/platform/system/window_conformance.h"

namespace platform::testing {

class SdlHarness {
  public:
    static constexpr bool kRestsOnEvents = false;
    static constexpr bool kHoldsKeys = false; // SDL_GetKeyboardState never sees pushed keys
    static constexpr bool kRaisesInRests = false;

    SdlHarness() {
        // Must precede the start of SDL, which picks its video driver when video is initialised.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        StartProblem problem;
        system_ = StartSdlSystem(nullptr, problem);
        // ASSERT macros cannot be used in a constructor, and Window() dereferences window_
        // unchecked, so a failed start ends the process.
        if (system_ == nullptr) {
            ADD_FAILURE() << problem.detail;
            std::abort();
        }
        std::string error;
        window_ = SdlWindow::Create(clock, error);
        if (window_ == nullptr) {
            ADD_FAILURE() << error;
            std::abort();
        }
        window_->PumpMessages(); // whatever SDL says about a new window
    }

    ~SdlHarness() {
        // The window goes while SDL is still running.
        window_.reset();
        system_.reset();
    }

    WindowCore& Window() { return *window_; }

    void Key(uint8_t code, bool down) {
        PushKeyEvent(window_->WindowId(), static_cast<SDL_Scancode>(ScancodeOf(code)), down);
    }
    void KeyAt(uint8_t, bool, Clock::TimePoint) {}
    void LoseFocus() { PushWindowEventTo(window_->WindowId(), SDL_WINDOWEVENT_FOCUS_LOST); }
    void Close() { PushWindowEventTo(window_->WindowId(), SDL_WINDOWEVENT_CLOSE); }
    void Flood(int32_t events) {
        for (int32_t i = 0; i < events; ++i) {
            Key(DIK_D, i % 2 == 0);
        }
    }
    bool Holds(uint8_t code) {
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        const int32_t scancode = ScancodeOf(code);
        return scancode < count && state[scancode] != 0;
    }
    int64_t PixelsSent() { return window_->PixelsSent(); }
    void Elapse(milliseconds time) { clock.ElapseForReal(time); }
    uint32_t Pixel(int32_t x, int32_t y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_->Handle());
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        return row[x] & 0x00FFFFFFu;
    }

    HostedClock clock;

  private:
    static int32_t ScancodeOf(uint8_t code) {
        for (const ScancodeKey& row : KeyMap()) {
            if (row.key == code) {
                return row.scancode;
            }
        }
        // The failure does not stop the test; 0 is SDL's unknown scan code.
        ADD_FAILURE() << "no scan code for key " << int{code};
        return 0;
    }

    std::unique_ptr<System> system_;
    std::unique_ptr<SdlWindow> window_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sdl, WindowConformance, SdlHarness);

} // namespace platform::testing
