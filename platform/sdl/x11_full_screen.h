// Whether the window manager has the SDL window in full screen, on X11: the
// _NET_WM_STATE_FULLSCREEN in the window's _NET_WM_STATE (EWMH), which the
// manager keeps whoever asked, the game's F11 or the manager itself (its own
// key, a pager). SDL notes only the changes it asked for, so the window
// follows the property instead: each change of it comes as a PropertyNotify
// in the messages SDL queues for each X event (SDL_SYSWMEVENT).
#pragma once

#include <optional>

struct SDL_SysWMmsg;

namespace platform {

class X11FullScreen {
  public:
    // Called once the window is made, with its connection (Xlib's Display)
    // and X window: looks up the atoms the other calls compare with.
    void Attach(void* display, unsigned long window);

    // Whether `message` says the window's _NET_WM_STATE changed.
    bool Changed(const SDL_SysWMmsg& message) const;

    // Whether the window is in full screen now (no _NET_WM_STATE: not);
    // none when the X server refused the read, a refusal the window's X
    // calls end the program with (display_lost.h).
    std::optional<bool> Read() const;

  private:
    void* display_ = nullptr;      // Xlib's Display, kept out of this header
    unsigned long window_ = 0;     // the SDL window's X window
    unsigned long state_ = 0;      // the atoms _NET_WM_STATE and
    unsigned long fullScreen_ = 0; // _NET_WM_STATE_FULLSCREEN
};

} // namespace platform
