// The program's one top-level window on SDL2.
//
// It is created hidden, captioned "Form1", with a 640 x 480 client area at the
// system's default place; the user may resize or maximise it, and the frame is
// then scaled to fit with its aspect kept (black bars), drawn at the screen's
// real pixel size on HiDPI displays.
//
// Presenting. The device offers a frame up to 400 times a second; the window
// puts one on screen at most once per display refresh, on a FixedRateGrid at
// the display's rate read from the window's clock, and skips the rest (the
// newest frame always wins). Renderer vsync is deliberately off: a vsync'd
// present blocks for up to a whole refresh, which would drag the paced 400 Hz
// loop down to the display rate. Tearing is left to the compositor, which
// prevents it on Wayland, on Windows and macOS, and on X11 with a compositing
// window manager; on a bare X server a frame may tear. The whole frame is
// sent each time; the changed rectangles are not used yet.
//
// The message pump (PumpMessages) is where everything from outside reaches
// the program: a close request (close button, SDL_QUIT, SIGINT, SIGTERM) runs
// the close handler and then destroys the window; key events go to the
// registered key listeners (the keyboard devices) with their set-1 codes,
// stamped with the clock's time when the pump handles them; losing the focus
// releases every key. It never blocks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/pace/fixed_rate_grid.h"
#include "platform/system/clock.h"
#include "platform/system/window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class SdlWindow final : public Window {
  public:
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

    // The SDL window (null once closed), for message boxes it owns.
    SDL_Window* Handle() const { return window_; }

    // SDL's id of this window, for tests that push events at it.
    uint32_t WindowId() const { return windowId_; }

    // For tests: the frames offered to ShowFrame, and those put on screen.
    int64_t FramesOffered() const { return framesOffered_; }
    int64_t FramesShown() const { return framesShown_; }

  private:
    explicit SdlWindow(Clock& clock);
    bool Open(std::string& error);
    bool CreateRenderer(std::string& error);
    bool ReadRefreshRate();
    void Dispatch(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void Close();
    void Destroy();
    bool UploadFrame(const FrameView& frame);
    bool Draw();
    bool Fail(const std::string& what);

    Clock& clock_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    uint32_t windowId_ = 0;
    bool open_ = false;
    bool closing_ = false;
    bool redrawPending_ = false;
    std::string pendingFailure_;
    std::string lastError_;
    FixedRateGrid refreshes_;
    int64_t framesOffered_ = 0;
    int64_t framesShown_ = 0;
    std::function<void()> closeHandler_;
    std::array<KeyListener*, kMaxKeyListeners> listeners_{};
};

} // namespace platform
