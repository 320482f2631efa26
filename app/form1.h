// Form1: the program's one window object, and where a newcomer starts.
//
// The run. main starts the backend the program is linked with (StartSystem:
// the desktop's SDL backend, or the browser's; tests and benchmarks use the
// null one), makes the hidden main window and hands both to Form1, whose load
// handler is the whole game: Intialize sets up the graphics and input objects
// (the device in the window, the keyboard with its change event, the atlas,
// the vertex buffer), BuildIt lays out the level, the window is shown, and
// the loop runs until Running is cleared. Each pass, in this order:
//   Physics      gravity, the jump and landing on blocks      (game/physics)
//   Controlme    W, A and D applied to the player's quad      (game/controls)
//   RenderMe     the 180 vertices drawn and presented         (directx/render_me)
//   PumpMessages key events, focus loss, the close request    (the backend's window)
// Keys reach the game only inside the pump: the keyboard device
// (platform/dinput8) hears the window's key events, signals its event, and
// DXCallback copies the whole keyboard state into KeyDown, which the next
// pass reads. A close request runs Form_Unload inside the pump, so the loop
// ends after the pass whose pump saw it.
//
// Pacing. The game's speeds are per pass; Present holds the loop to 400
// passes a second of game time on absolute deadlines of the backend's clock.
// It sleeps once per display refresh (the window's WaitUntil), then the
// passes due by then run back to back, each pumping; a key reaches the pass
// whose game time its timestamp falls in, never an earlier one. After a
// stall it restarts the schedule instead of hurrying (platform/pace: one
// FixedRateGrid drives the pacer, another the window's refreshes).
//
// Resting. A pass that leaves the world exactly as it found it, with no key
// held (game/rest), would be repeated by every pass after it until a key
// changes: the loop tells the window so (RestUntilInput), and the next wait
// lasts until an event comes, with no timeout. The game time then moves on
// to the pass the event falls in, so the player sees what passes run all
// along would have shown.
//
// Drawing on demand. Clear and DrawPrimitive only record; Present asks the
// window whether a frame finished now would be seen (at most one per display
// refresh) and rasterizes only then, on the last of the passes due at a
// wake, so about one pass in seven draws on a 60 Hz display. When a frame
// repeats the last one's commands with some triangles moved, the device
// redraws only the rectangle around their old and new places
// (platform/d3d8/device) and tells the window that rectangle, which is all
// the window scales and sends to the display; an unchanged frame sends
// nothing.
//
// Errors. Every API call's result is checked (directx/check): a failure
// raises the program's one GameError, which nothing in the loop catches; main
// reports it on stderr and in a message box, and exits non-zero
// (app/report). The one exception is the keyboard handler: a failed read
// shows "its happened" and play goes on.
//
// Where things live: game/ the world and its rules; directx/ the program's
// use of the API; platform/ the API on the platform contract
// (platform/system/system.h says what a backend implements); app/ this shell.
//
// Replays. A run recorded (--record) or played back (--play) is watched pass
// by pass (SetPassWatch, app/replay): the keys the pump brings are noted, or
// the recorded ones handed to the keyboard instead, at the pass's number, and
// every 400 passes the world and the picture are compared with the
// recording's. A run played back never rests, so that its passes come one by
// one at the speed it was recorded.
//
// Everything runs on the main thread: key notifications and the close request
// arrive inside the loop's message pump, between passes. Form1 owns the
// window, the world and every API object for the whole run; it hears the
// keyboard's change event as a DirectXEvent8.
#pragma once

#include "app/pass_watch.h"
#include "directx/directx_objects.h"
#include "game/world.h"
#include "platform/directx8/directx8.h"
#include "platform/events/directx_event8.h"
#include "platform/system/system.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The application's title: message boxes bear it.
constexpr const char* kAppTitle = "stickgame";

// The platform's millisecond tick count, as the world's clock.
class SystemClock final : public game::TickSource {
  public:
    explicit SystemClock(platform::Clock& clock) : clock_(clock) {}
    uint32_t TickCount() override;

  private:
    platform::Clock& clock_;
};

class Form1 final : public platform::DirectXEvent8 {
  public:
    // Takes the hidden window of `system` (which must outlive the form); the
    // world starts zeroed. The atlas is read from `programFolder`.
    Form1(platform::System& system, std::unique_ptr<platform::Window> window,
          std::string programFolder, platform::PlatformOptions options = {});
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

    // A replay recording or playing the run: told of each pass around its
    // pump (app/pass_watch.h). It must outlive the load handler.
    void SetPassWatch(PassWatch* watch) { watch_ = watch; }

    // True once the load handler has shown the window: set-up is over and
    // the game is being played.
    bool Started() const { return started_; }

    game::World& GameWorld() { return *world_; }
    DirectXObjects& Objects() { return dx_; }
    platform::Window& MainWindow() { return *window_; }

  private:
    // Shows the window, with the stick figure as its icon.
    void ShowWithIcon();

    platform::System& system_;
    std::unique_ptr<platform::Window> window_;
    std::string programFolder_;
    platform::PlatformOptions options_;
    SystemClock clock_;
    std::unique_ptr<game::World> world_;
    std::unique_ptr<game::World> passStart_; // the world as the pass found it
    bool passStartKnown_ = false;            // passStart_ is the last pass's world
    DirectXObjects dx_;
    std::function<void(int64_t)> passHook_;
    PassWatch* watch_ = nullptr;
    bool started_ = false;
};
