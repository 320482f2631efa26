// The window's toplevel through libdecor, for compositors that draw no
// decorations (GNOME's): libdecor makes the xdg-shell toplevel and draws a
// title bar and borders around the surface with a plugin of its own (none
// found: no decorations, and stderr says so). The window uses it where the
// compositor offers no xdg-decoration or leaves the decorations to the
// window; elsewhere it makes its toplevel itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct wl_display;
struct wl_output;
struct wl_surface;
struct libdecor;
struct libdecor_frame;
struct libdecor_configuration;

namespace platform {

// What the frame tells the window.
class FrameListener {
  public:
    // A configure, with the content size asked for (0: the window's own) and
    // whether it is full screen; returns the size the window takes, which is
    // committed.
    virtual void Configured(int32_t& width, int32_t& height, bool fullScreen) = 0;
    virtual void CloseRequested() = 0;
    // libdecor failed: the next frame reports it.
    virtual void DecorationFailed(const std::string& what) = 0;

  protected:
    ~FrameListener() = default;
};

class DecoratedFrame {
  public:
    // Decorates `surface` as a toplevel titled `title` with `appId`, mapped;
    // null with `error` when libdecor refuses.
    static std::unique_ptr<DecoratedFrame> Create(wl_display* display, wl_surface* surface,
                                                  const char* title, const char* appId,
                                                  FrameListener& listener, std::string& error);
    ~DecoratedFrame();
    DecoratedFrame(const DecoratedFrame&) = delete;
    DecoratedFrame& operator=(const DecoratedFrame&) = delete;

    // Asks the compositor to show the frame full screen on `output` (null:
    // the one it chooses), or to take it back out; a configure answers.
    void SetFullScreen(bool on, wl_output* output);

    // Called by libdecor's callbacks.
    void OnConfigure(libdecor_frame* frame, libdecor_configuration* configuration);
    void OnClose() { listener_.CloseRequested(); }
    void OnCommit();
    void OnError(const char* message);

    // Called by the window's pump when the connection's fd has data, no read
    // prepared: libdecor reads and dispatches it. False when the connection
    // broke.
    bool Dispatch();

  private:
    DecoratedFrame(wl_surface* surface, FrameListener& listener);

    wl_surface* surface_;
    FrameListener& listener_;
    libdecor* context_ = nullptr;
    libdecor_frame* frame_ = nullptr;
};

} // namespace platform
