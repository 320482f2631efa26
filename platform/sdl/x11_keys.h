// The keys of the SDL window on X11, read on an X connection of their own.
//
// SDL 2.26 walks Xlib's whole event queue for each key release it handles
// (its check for a key repeat), inside one SDL_PumpEvents that goes on
// reading while events come: keys that flood in while the game runs keep
// that one call busy for seconds, growing with the square of the flood,
// deaf to a stop request. So the window's key presses and releases, and its
// focus changes, are selected on a connection of ours and no longer on
// SDL's, whose pump then never sees a key; here they are read in one linear
// pass, a bounded number of reads at a time (and after a burst of keys a
// round trip, so that the burst is seen whole).
//
// A read that finds more than kBacklog events waiting is a backlog: its keys
// are dropped and the caller reads the keyboard again (HeldKeys, the X
// server's own keyboard while the window has the focus). A key change
// carries the X server's own time. The X server is asked to send a key held
// down again as a press alone (detectable auto-repeat); where it cannot, a
// release with a press of the same key at the same time is that repeat.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "platform/system/host_stamp.h"

namespace platform {

// What the connection brought: a key change (its set-1 code) with the X
// server's stamp of it, or the window losing the focus.
struct X11KeyChange {
    bool focusLost = false;
    uint8_t code = 0;
    bool down = false;
    HostStamp stamp{};
};

class X11Keys {
  public:
    // More events waiting than this at one read make a backlog.
    static constexpr int32_t kBacklog = 256;

    X11Keys() = default;
    ~X11Keys();
    X11Keys(const X11Keys&) = delete;
    X11Keys& operator=(const X11Keys&) = delete;

    // Opens a connection to the X server of `display` (SDL's, Xlib's
    // Display) and moves `window`'s keys and focus changes onto it. False
    // with `error` saying what failed.
    bool Open(void* display, unsigned long window, std::string& error);

    // The connection's descriptor, for the window's polls (-1 before Open):
    // outside Take, Xlib holds none of its events, so that the descriptor
    // alone says whether keys wait.
    int Fd() const;

    // Reads what the connection holds (a bounded number of reads) and puts
    // each change in `changes` in order; returns how many. `lost` is set when
    // keys were dropped in a backlog: the keyboard must be read again.
    int32_t Take(std::span<X11KeyChange, kBacklog> changes, bool& lost);

    // Every key the X server says is down, by set-1 code, or none when the
    // window does not have the focus. False when the X server could not be
    // asked.
    bool HeldKeys(std::bitset<256>& down);

  private:
    int32_t ReadSome();
    int32_t ReadBurst(int32_t queued);
    bool Repeat(const void* event);

    void* display_ = nullptr; // Xlib's Display of our own, kept out of this header
    bool focused_ = false;
    bool pairs_ = false; // the X server repeats a key as a release and a press
};

} // namespace platform
