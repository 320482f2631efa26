// Form1: the program's one window object. It owns the SDL window, the world
// and every object of the graphics and input API for the whole run. Its load
// handler runs the game — set-up, the level, then the loop until the window
// is closed; its unload handler ends the loop. It hears the keyboard's change
// event as a DirectXEvent8.
//
// Everything runs on the main thread: key notifications and the close request
// arrive inside the loop's message pump, between passes.
#pragma once

#include "directx/directx_objects.h"
#include "game/world.h"
#include "platform/events/directx8.h"
#include "platform/events/directx_event8.h"
#include "platform/window/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The application's title: message boxes bear it.
constexpr const char* kAppTitle = "stickgame";

// The platform's millisecond tick count, as the world's clock.
class SystemClock final : public TickSource {
  public:
    uint32_t TickCount() override;
};

class Form1 final : public platform::DirectXEvent8 {
  public:
    // Takes the hidden window; the world starts zeroed. The atlas is read
    // from `programFolder`.
    Form1(std::unique_ptr<platform::Window> window, std::string programFolder,
          platform::PlatformOptions options = {});
    ~Form1() override;

    // The load handler: set-up, the level, the window shown, then the loop
    // until Running is cleared. Errors are not caught here.
    void Form_Load();

    // The unload handler: ends the loop. Runs inside the message pump when the
    // window is asked to close; never cancels the close.
    void Form_Unload();

    // The keyboard's change notification.
    void DXCallback(int32_t eventid) override;

    // Tests and benchmarks: `hook` runs after each pass's message pump, with
    // the number of passes done so far, before the loop tests Running again.
    void SetPassHook(std::function<void(int64_t passes)> hook) { passHook_ = std::move(hook); }

    // True once the load handler has shown the window: set-up is over and
    // the game is being played.
    bool Started() const { return started_; }

    World& GameWorld() { return *world_; }
    DirectXObjects& Objects() { return dx_; }
    platform::Window& MainWindow() { return *window_; }

  private:
    // Shows the window, with the stick figure as its icon.
    void ShowWithIcon();

    std::unique_ptr<platform::Window> window_;
    std::string programFolder_;
    platform::PlatformOptions options_;
    SystemClock clock_;
    std::unique_ptr<World> world_;
    DirectXObjects dx_;
    std::function<void(int64_t)> passHook_;
    bool started_ = false;
};
