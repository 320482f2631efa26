// The X11 connection under an SDL window, for what SDL does badly with a
// long queue. SDL 2.26 walks Xlib's whole event queue for each event it
// handles, so a backlog of n events costs n * n: 80 000 key events queued
// while the program was stopped freeze it for tens of seconds inside one
// SDL call, deaf to a stop request, and past SDL's own queue limit the last
// key-up is lost. So on X11 the window waits on the connection itself
// (poll, woken by any event or a signal), and before SDL reads the queue a
// backlog of keys is taken out of it here, in one linear pass.
//
// It also gives SDL's keys the X server's own times. SDL stamps a key when
// its pump reads it, however long it waited in the queue; the X event says
// when it came. SDL queues each X event it reads as a window-system message
// (SDL_SYSWMEVENT) just before what it makes of it, so a key press's message
// is followed by that key's SDL event, which takes the press's time. X
// servers count their milliseconds on the monotonic clock, as host_stamp.h
// reads them. And after a backlog it tells SDL which keys the X server says
// are held (SDL's own keyboard forgets them all), so that a key held through
// the backlog is held for SDL too, and its release is heard.
//
// On any other window system (Wayland) Attach says no and the window uses
// SDL's own wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <poll.h>

#include "platform/system/host_stamp.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace platform {

class X11Queue {
  public:
    // More events waiting than this make a backlog.
    static constexpr int32_t kBacklog = 256;

    // Called by SdlWindow::Open: whether `window` is an X11 window, whose
    // connection the other calls then use.
    bool Attach(SDL_Window* window);

    // After Attach: Xlib's Display and the X window.
    void* Connection() const { return display_; }
    unsigned long XWindow() const { return window_; }

    // Whether an event waits, read or not; never blocks. The pump asks this
    // first, so that a pass with nothing new costs one poll, not a read.
    bool Pending();

    // Called after SDL talked to the X server (pumped, sent a frame, mapped
    // the window): Xlib may then hold events already read, or requests not
    // yet sent, which the next Pending or Wait looks for. Otherwise those only
    // poll the connection: asking Xlib costs two reads of the socket.
    void Touched() { touched_ = true; }

    // Blocks up to `timeoutMs` (-1: no limit) until an event is waiting
    // (already read from the connection, or on it), a signal comes, or one of
    // `others` (at most kMaxOthers; negative fds are skipped) is ready, whose
    // revents it sets. True when an event waits.
    bool Wait(int32_t timeoutMs, std::span<pollfd> others = {});
    static constexpr size_t kMaxOthers = 31;

    // Reads what the connection holds; when more than kBacklog events wait,
    // takes every key press and release out of the queue, reading the
    // connection dry as it goes, and returns true: the caller has lost those
    // keys and must read the keyboard again. Else takes nothing and returns
    // false. Blocks only while the X server is still sending (a millisecond
    // after the last event).
    bool DropKeyBacklog();

    // Called for each window-system message SDL queues: a key press or
    // release leaves its time for the key event SDL queued after it, any
    // other event takes it away; the window's DestroyNotify is noted as
    // another program destroying it (display_lost.h).
    void Saw(const SDL_SysWMmsg& message);

    // Called for each of SDL's key events: the stamp of the X event it came
    // from, or none (a key SDL made up itself, as when it lets go of every
    // key).
    std::optional<HostStamp> TakeKeyStamp();

    // Called after SDL forgot every key: each key the X server says is held
    // now is put back at the head of the queue as a press, for SDL to hold.
    // False when the X server could not be asked.
    bool PutBackHeldKeys();

  private:
    int32_t ReadAll();

    void* display_ = nullptr;  // Xlib's Display, kept out of this header
    unsigned long window_ = 0; // the SDL window's X window
    bool touched_ = true;
    bool keyTimeSet_ = false;
    uint32_t keyTime_ = 0; // the last key event's X server time
};

} // namespace platform
