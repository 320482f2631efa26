// The program's one top-level window on SDL2.
//
// It is created hidden, captioned "Form1", with a 640 x 480 client area at the
// system's default place; the user may resize or maximise it, and the frame is
// then scaled to fit with its aspect kept (black bars).
//
// Presenting. Frames go through SDL's window surface (XShm or XPutImage on
// X11, shared memory on Wayland), never through OpenGL: no GL library is ever
// loaded, which under a software GL would cost most of the program's memory,
// threads and start-up time, and which can crash under a tight address-space
// limit. The window scales only the changed rectangles of a frame into the
// surface, with our own nearest-texel letterbox scale (letterbox_scaler.h),
// and sends only those to the display; a frame in which nothing changed
// sends nothing. An expose, a resize, a restore or a showing of the window
// redraws and sends everything once. It shows at most one frame per display
// refresh (the window core's rule); the core hands it the rectangles to send.
// Tearing is left to the compositor.
//
// Full screen (F11, Alt+Enter: the window core's toggle) is SDL's desktop
// full screen: the window covers its display at the display's own mode, and
// the same window surface and letterbox scale fill it, crisp as in a window;
// back out of it, the window manager gives the window its old size and place.
// On X11 the window follows the window manager's word on it
// (x11_full_screen.h), so that after the manager took the window out of full
// screen (or put it in) by itself, the next toggle goes the other way.
//
// The host's side of the message pump (TakeHostEvents) is bounded however
// long the backlog: one SDL_PumpEvents, and SDL's queue taken in batches with
// SDL_PeepEvents. Key and focus events go to the window core stamped with
// their SDL timestamp on the window's clock, with their set-1 codes; the
// close button and SDL_QUIT are close requests; SIGINT and SIGTERM are the
// stop requests the core checks first. When the core reads the keyboard
// again after an overflow, it reads SDL's keyboard state. On X11 the keys
// and the focus leaving come instead on a connection of their own
// (x11_keys.h), stamped with the X server's own time, a bounded read of it
// before each SDL_PumpEvents, so that SDL's pump never sees a flood of keys;
// the keyboard is then read from the X server.
//
// Between passes (WaitForHost) it sleeps until an event arrives, so that it
// is stamped then. On X11 it waits on the connections itself (and on the
// stop signals' pipe, so that a rest with no timeout still ends on a signal,
// and on the game controllers' watch, controller_watch.h, pumping SDL when
// it has news); elsewhere it sleeps in SDL_WaitEventTimeout, a second at
// most. Under a video driver with no display (SDL's dummy one) nothing can
// arrive, and the wait has nothing to wait for: the core sleeps on the clock.
//
// On X11 a request the X server refused, or the window destroyed by another
// program, ends the program between the window's X calls (display_lost.h).
//
// The host's side is SdlDriver, the window core's driver (host_driver.h);
// SdlWindow is the core with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/controllers/controller_watch.h"
#include "platform/controllers/sdl_controllers.h"
#include "platform/desktop/fd_wait.h"
#include "platform/letterbox/letterbox_scaler.h"
#include "platform/sdl/x11_full_screen.h"
#include "platform/sdl/x11_keys.h"
#include "platform/sdl/x11_queue.h"
#include "platform/system/clock.h"
#include "platform/system/host_driver.h"
#include "platform/system/window_core.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform {

class SdlDriver final : public HostDriver {
  public:
    // `clock` (the window's) and `sink` must outlive the driver.
    SdlDriver(HostSink& sink, Clock& clock);
    ~SdlDriver() override;
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;

    bool Open(std::string& error);
    void Show();
    SDL_Window* Handle() const { return window_; }
    uint32_t WindowId() const { return windowId_; }
    int64_t RectsSent() const { return rectsSent_; }
    int64_t PixelsSent() const { return pixelsSent_; }

    void TakeHostEvents() override;
    WaitEnd WaitForHost(const HostWait& wait) override;
    HostPut PutFrame(const FrameView& frame, const FramePut& put) override;
    HostPut PutIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void ReadHostKeys(HostKeys& down) override;
    bool PutFullScreen(bool on) override;
    void CloseHost() override { Destroy(); }
    bool StopPending() const override;
    bool TakeStop() override;
    bool ControllersNeedLooks() const override;

  private:
    bool ReadRefreshRate(std::string& error);
    bool LookDue();
    WaitEnd WaitOnX11(const HostWait& wait, int timeout, bool whole);
    void TakeEvents();
    void TakeKeys();
    void Take(const SDL_Event& event, uint32_t ticks);
    void TakeWindowEvent(const SDL_Event& event, Clock::TimePoint stamp);
    void TakeWmState();
    bool SetFullScreen(bool on);
    void Destroy();
    SDL_Surface* Surface(const FrameView& frame, bool& resized, std::string& error);

    HostSink& sink_;
    Clock& clock_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // valid until the window changes size
    LetterboxScaler scaler_;
    uint32_t windowId_ = 0;
    bool hasDisplay_ = false; // not SDL's dummy driver: events can arrive
    bool onX11_ = false;
    bool watching_ = false; // the watch runs (on X11)
    X11Queue x11_;
    FdWait fdWait_;         // on X11, the wait on the connections and the controllers
    X11Keys keys_;          // on X11, the window's keys
    X11FullScreen wmState_; // on X11, the window manager's full screen
    ControllerWatch watch_; // before controllers_, which tell it what they close
    SdlControllers controllers_;
    Clock::TimePoint lastLook_{};
    int64_t rectsSent_ = 0;
    int64_t pixelsSent_ = 0;
};

class SdlWindow final : public WindowCore {
  public:
    // Called by SdlSystem::CreateMainWindow (tests call it with a fake clock)
    // once SDL video runs. Returns the hidden window, or null with `error`
    // saying what SDL refused. The clock must outlive the window.
    static std::unique_ptr<SdlWindow> Create(Clock& clock, std::string& error);

    void Show() override { driver_.Show(); }

    // The SDL window (null once closed), for message boxes it owns.
    SDL_Window* Handle() const { return driver_.Handle(); }

    // SDL's id of this window, for tests that push events at it.
    uint32_t WindowId() const { return driver_.WindowId(); }

    // For tests: the rectangles and pixels sent to the display.
    int64_t RectsSent() const { return driver_.RectsSent(); }
    int64_t PixelsSent() const { return driver_.PixelsSent(); }

  private:
    explicit SdlWindow(Clock& clock) : WindowCore(clock, driver_), driver_(Sink(), clock) {}

    SdlDriver driver_;
};

} // namespace platform
