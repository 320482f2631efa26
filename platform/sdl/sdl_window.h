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
// refresh, on a FixedRateGrid at the display's rate; a frame offered between
// refreshes is skipped and its changed rectangles are kept for the next one.
// Tearing is left to the compositor.
//
// The message pump (PumpMessages) is where everything from outside reaches
// the program. It is bounded however long the backlog: a stop request (SIGINT,
// SIGTERM) is acted on before anything is read; then one SDL_PumpEvents, and
// SDL's queue is taken in batches with SDL_PeepEvents. A close request (close
// button, SDL_QUIT) runs the close handler and then destroys the window. Key
// and focus events are stamped with their SDL timestamp on the window's
// clock and kept in a ring of their own until the game time (SetGameTime)
// reaches them, then handed to the key listeners in order with their set-1
// codes; losing the focus releases every key. When more arrive than the ring
// holds (a backlog, or SDL's own queue overflowed and dropped some), those
// are dropped and the held keys are read again from SDL's keyboard state, so
// no key stays down that is up.
//
// Between passes (WaitUntil) it sleeps until an event arrives, so that SDL
// stamps it then; the event is taken into the ring and the sleep goes on. On
// X11 it waits on the connection itself and takes a backlog of keys out of
// the queue before SDL sees it (x11_queue.h); elsewhere it sleeps in
// SDL_WaitEventTimeout. Under a headless video driver nothing arrives, and it
// sleeps on the clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/pace/fixed_rate_grid.h"
#include "platform/sdl/letterbox_scaler.h"
#include "platform/sdl/x11_queue.h"
#include "platform/system/clock.h"
#include "platform/system/key_listeners.h"
#include "platform/system/window.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform {

class SdlWindow final : public Window {
  public:
    // The key and focus events the window holds for later passes.
    static constexpr int32_t kMaxHeldEvents = 256;
    // The rectangles one frame sends at most; more are sent as their union.
    static constexpr int32_t kMaxSentRects = 8;

    // Called by SdlSystem::CreateMainWindow (tests call it with a fake clock)
    // once SDL video runs. Returns the hidden window, or null with `error`
    // saying what SDL refused. The clock must outlive the window.
    static std::unique_ptr<SdlWindow> Create(Clock& clock, std::string& error);

    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Show() override;
    bool SetIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void SetCloseHandler(std::function<void()> handler) override;
    void PumpMessages() override;
    bool IsOpen() const override { return open_; }
    const std::string& LastError() const override { return lastError_; }
    bool AddKeyListener(KeyListener* listener) override;
    void RemoveKeyListener(KeyListener* listener) override;

    // Called by Present before it draws a frame: true when the frame would be
    // shown now (a refresh has passed since the last one, a redraw is due, or
    // ShowFrame has a failure to report).
    bool WantsFrame() const override;

    // Called by Present. Shows the frame (or skips it, see above). False with
    // LastError() on bad input, an SDL failure, or once the window is closed.
    bool ShowFrame(const FrameView& frame) override;

    Clock::TimePoint NextFrameTime() const override;
    void WaitUntil(Clock::TimePoint deadline) override;
    void SetGameTime(Clock::TimePoint time) override;

    // The SDL window (null once closed), for message boxes it owns.
    SDL_Window* Handle() const { return window_; }

    // SDL's id of this window, for tests that push events at it.
    uint32_t WindowId() const { return windowId_; }

    // For tests: the frames offered to ShowFrame, those put on screen, and
    // the rectangles and pixels sent to the display.
    int64_t FramesOffered() const { return framesOffered_; }
    int64_t FramesShown() const { return framesShown_; }
    int64_t RectsSent() const { return rectsSent_; }
    int64_t PixelsSent() const { return pixelsSent_; }
    // For tests: whether the held keys were last read again from SDL's state.
    int64_t KeyResyncs() const { return keyResyncs_; }

  private:
    // A key or focus event waiting for its pass.
    struct Held {
        bool focusLost;
        KeyEvent key;
    };

    explicit SdlWindow(Clock& clock);
    bool Open(std::string& error);
    bool ReadRefreshRate();
    bool ConnectionMayHaveNews();
    void TakeEvents();
    void Take(const SDL_Event& event, Clock::TimePoint now, uint32_t ticks);
    void TakeWindowEvent(const SDL_Event& event, Clock::TimePoint stamp);
    void Hold(const Held& held);
    void DeliverDue();
    void Deliver(const Held& held);
    void LoseKeys();
    void ResyncKeys();
    void Close();
    void Destroy();
    void KeepChanged(const FrameView& frame);
    SDL_Surface* Surface(const FrameView& frame, bool& resized);
    bool Send(const FrameView& frame);
    bool Fail(const std::string& what);

    Clock& clock_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // valid until the window changes size
    LetterboxScaler scaler_;
    uint32_t windowId_ = 0;
    bool open_ = false;
    bool closing_ = false;
    bool closeRequested_ = false;
    bool waitsForInput_ = false;
    bool onX11_ = false;
    X11Queue x11_;
    Clock::TimePoint lastLook_{};
    bool redrawPending_ = true;
    bool keptWhole_ = false; // what skipped frames changed
    FrameRect keptArea_{};
    std::string pendingFailure_;
    std::string lastError_;
    FixedRateGrid refreshes_;
    int64_t framesOffered_ = 0;
    int64_t framesShown_ = 0;
    int64_t rectsSent_ = 0;
    int64_t pixelsSent_ = 0;
    int64_t keyResyncs_ = 0;
    std::function<void()> closeHandler_;
    KeyListeners listeners_;
    std::array<Held, kMaxHeldEvents> held_{};
    int32_t heldFirst_ = 0;
    int32_t heldCount_ = 0;
    bool dropped_ = false;
    bool gameTimeSet_ = false;
    Clock::TimePoint gameTime_{};
};

} // namespace platform
