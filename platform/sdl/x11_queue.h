// The X11 connection under an SDL window: the window waits on it itself
// (poll, woken by any event or a signal) rather than in SDL's wait, and
// hears of the window's destruction from the messages SDL queues for each X
// event (SDL_SYSWMEVENT). The window's keys do not come here: they are read
// on a connection of their own (x11_keys.h).
//
// On any other window system (Wayland) Attach says no and the window uses
// SDL's own wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <poll.h>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace platform {

class X11Queue {
  public:
    // Called by SdlWindow::Open: whether `window` is an X11 window, whose
    // connection the other calls then use.
    bool Attach(SDL_Window* window);

    // After Attach: Xlib's Display and the X window.
    void* Connection() const { return display_; }
    unsigned long XWindow() const { return window_; }

    // Called after SDL talked to the X server (pumped, sent a frame, mapped
    // the window): Xlib may then hold events already read, or requests not
    // yet sent, which the next Wait looks for. Otherwise those only
    // poll the connection: asking Xlib costs two reads of the socket.
    void Touched() { touched_ = true; }
    // Called after SDL made a round trip to the server (its update of the
    // window surface ends with XSync): nothing is left to send, but events
    // may have been read meanwhile. The next Wait only looks for those.
    void RoundTripped() { roundTripped_ = true; }

    // Before a wait on Fd(): whether Xlib holds an event it has read already
    // (the wait must then not block); if not, Xlib's requests are sent.
    bool Queued();
    // The connection's descriptor.
    int Fd() const;

    // Blocks up to `timeoutMs` (-1: no limit; 0: the pump's look, one poll
    // and no read when nothing is new) until an event is waiting
    // (already read from the connection, or on it), a signal comes, or one of
    // `others` (at most kMaxOthers; negative fds are skipped) is ready, whose
    // revents it always sets. True when an event waits.
    bool Wait(int32_t timeoutMs, std::span<pollfd> others = {});
    static constexpr size_t kMaxOthers = 31;

    // Called for each window-system message SDL queues: the window's
    // DestroyNotify is noted as another program destroying it
    // (display_lost.h).
    void Saw(const SDL_SysWMmsg& message);

  private:
    void* display_ = nullptr;  // Xlib's Display, kept out of this header
    unsigned long window_ = 0; // the SDL window's X window
    bool touched_ = true;
    bool roundTripped_ = false;
};

} // namespace platform
