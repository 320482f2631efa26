// The program's one top-level window, on SDL2.
//
// It is created hidden, captioned "Form1", with a 640 x 480 client area at the
// system's default place; the user may resize or maximise it, and the frame is
// then scaled to fit with its aspect kept (black bars), drawn at the screen's
// real pixel size on HiDPI displays.
//
// Presenting. The device offers a frame up to 400 times a second; the window
// puts one on screen at most once per display refresh and skips the rest (the
// newest frame always wins). Renderer vsync is deliberately off: a vsync'd
// present blocks for up to a whole refresh, which would drag the paced 400 Hz
// loop down to the display rate. Tearing is left to the compositor, which
// prevents it on Wayland, on Windows and macOS, and on X11 with a compositing
// window manager; on a bare X server a frame may tear.
//
// The message pump (PumpMessages) is where everything from outside reaches
// the program: a close request (close button, SDL_QUIT, SIGINT, SIGTERM) runs
// the close handler and then destroys the window; key events go to the
// registered key listeners (the keyboard devices); losing the focus releases
// every key. It never blocks.
//
// Headless form: under SDL's dummy or offscreen video driver there is no
// renderer; ShowFrame keeps a copy of each frame (LastFrame) and message boxes
// owned by the window are recorded instead of shown, so tests can look.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/device_window.h"
#include "platform/window/key_listener.h"
#include "platform/window/present_throttle.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class Window final : public DeviceWindow {
  public:
    static constexpr int32_t kClientWidth = 640;
    static constexpr int32_t kClientHeight = 480;
    static constexpr const char* kCaption = "Form1";
    static constexpr int32_t kMaxKeyListeners = 4;

    // Called by main after StartPlatform. Returns the hidden window, or null
    // with `error` saying what SDL refused.
    static std::unique_ptr<Window> Create(std::string& error);

    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Called by the load handler once set-up is done: maps the window.
    void Show();

    // Called at set-up: the window's icon from `width` x `height` ARGB pixels
    // (row after row, no gaps). False with LastError() on bad input or an SDL
    // failure.
    bool SetIcon(const uint32_t* argb, int32_t width, int32_t height);

    // Called at set-up: what a close request runs, inside PumpMessages,
    // before the window is destroyed. It must not destroy the Window.
    void SetCloseHandler(std::function<void()> handler);

    // Called by the game loop once per pass, on the main thread. Handles every
    // pending event and returns; may call the close handler and the key
    // listeners (and, through them, event sinks).
    void PumpMessages();

    // False once a close request has been handled.
    bool IsOpen() const { return open_; }

    // True under the dummy and offscreen video drivers.
    bool Headless() const { return headless_; }

    // Called by a keyboard device when it is made / destroyed. Add returns
    // false when kMaxKeyListeners are registered already.
    bool AddKeyListener(KeyListener* listener);
    void RemoveKeyListener(KeyListener* listener);

    // The client area the game draws for: always 640 x 480, however large
    // the window is on screen.
    void ClientSize(int32_t& width, int32_t& height) const override;

    // Called by Present before it draws a frame: true when the frame would be
    // shown now (a refresh has passed since the last one, a redraw is due, or
    // ShowFrame has a failure to report). The headless form follows the same
    // schedule.
    bool WantsFrame() const override;

    // Called by Present. Shows the frame (or skips it, see above). False with
    // LastError() on bad input, an SDL failure, or once the window is closed.
    bool ShowFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override;

    // Why the last failing call failed.
    const std::string& LastError() const { return lastError_; }

    // The SDL window (null once closed), for message boxes it owns.
    SDL_Window* Handle() const { return window_; }

    // SDL's id of this window, for tests that push events at it.
    uint32_t WindowId() const { return windowId_; }

    // Headless form only: the last frame given to ShowFrame (pitch = width;
    // null pixels before the first frame).
    struct Frame {
        const uint32_t* pixels;
        int32_t width;
        int32_t height;
    };
    Frame LastFrame() const;

    // Headless form only: message boxes recorded by ShowMessageBox.
    void RecordMessage(const std::string& title, const std::string& text);
    int32_t MessagesShown() const { return messagesShown_; }
    const std::string& LastMessageTitle() const { return lastMessageTitle_; }
    const std::string& LastMessageText() const { return lastMessageText_; }

  private:
    Window() = default;
    bool Open(std::string& error);
    bool CreateRenderer(std::string& error);
    bool ReadRefreshRate();
    void Dispatch(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void Close();
    void Destroy();
    bool KeepFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);
    bool UploadFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);
    bool Draw();
    bool Fail(const std::string& what);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    uint32_t windowId_ = 0;
    bool headless_ = false;
    bool open_ = false;
    bool closing_ = false;
    bool redrawPending_ = false;
    std::string pendingFailure_;
    std::string lastError_;
    PresentThrottle throttle_;
    std::function<void()> closeHandler_;
    std::array<KeyListener*, kMaxKeyListeners> listeners_{};

    std::vector<uint32_t> keptPixels_;
    int32_t keptWidth_ = 0;
    int32_t keptHeight_ = 0;

    int32_t messagesShown_ = 0;
    std::string lastMessageTitle_;
    std::string lastMessageText_;
};

} // namespace platform
