// The seam between the window core and a backend's host: what a backend
// implements (HostDriver) and the one thing of the core it reaches
// (HostSink). A backend's window is a WindowCore that owns its driver; the
// driver is made with the core's sink and feeds it the host's raw facts (a
// key with the host's stamp, the focus lost or back, an expose, a close
// request, lost events, a controller's change, the output's rate, a frame
// shown, a failure), from any of its calls or from the host's own callbacks
// (a Wayland listener, a window procedure), which may run outside them. The
// core keeps every rule: what a stamp is on the window's clock, when a
// controller that cannot be waited on is looked at, that controllers go
// unheard without the focus, when a wait ends. What a wait needs of the core
// (its end, how long that is, the next refresh) comes in as values: a driver
// can neither ask whether a frame is wanted nor show one.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/controller_keys.h"
#include "platform/system/frame_schedule.h"
#include "platform/system/host_stamp.h"
#include "platform/system/window.h"

namespace platform {

// The keys a host says are down, by set-1 code.
using HostKeys = std::bitset<256>;

// What a driver feeds the core. A key change or focus loss comes with the
// time it came: the host's own millisecond stamp (host_stamp.h), or a time
// on the window's clock for a host that stamps on it (the page, a test's).
class HostSink : public ControllerSink {
  public:
    virtual void HoldKey(uint8_t code, bool down, Clock::TimePoint stamp) = 0;
    virtual void HoldKey(uint8_t code, bool down, HostStamp stamp) = 0;
    virtual void HoldFocusLoss(Clock::TimePoint stamp) = 0;
    // A key of the host's on-screen controls (a touch screen's) pressed or
    // let go: held as the keyboard's are, with the controls as its source.
    virtual void HoldScreenKey(uint8_t code, bool down, Clock::TimePoint stamp) = 0;
    // A host's stamp on the window's clock, by the core's rule.
    virtual Clock::TimePoint TimeOf(HostStamp stamp) const = 0;
    // The window has the focus again: the controllers play again.
    virtual void HostFocusGained() = 0;
    virtual void HostCloseRequest() = 0;
    // The host's queue lost events: the keyboard is read again.
    virtual void HostLostEvents() = 0;
    // The whole picture is needed again.
    virtual void HostExposed() = 0;
    // The display's rate (0 or less: unknown, taken as 60 Hz) and its next
    // refresh; the display showed the last frame at `stamp` (a frame
    // callback's time), so it refreshes next a period later.
    virtual void HostRefreshRate(int32_t hertz) = 0;
    // The same in thousandths of a hertz, as a Wayland output says it.
    virtual void HostRefreshMilliHertz(int32_t milliHertz) = 0;
    virtual void HostRefreshAt(Clock::TimePoint next) = 0;
    virtual void HostFrameShown(Clock::TimePoint stamp) = 0;
    // A failure of the host's that the next ShowFrame reports.
    virtual void HostFailed(const std::string& what) = 0;
    // The host put the window in full screen or took it out (a configure's
    // state, a window manager's own key): the next toggle goes the other way.
    virtual void HostFullScreen(bool on) = 0;
};

// A wait in the host, as the core sets it up: until when (none: no limit)
// and how long that is from the window clock's now; whether the driver's
// controllers are to be looked at once it wakes (the core's rule for those
// that cannot be waited on); and the display's next refresh, unless a frame
// is wanted now.
struct HostWait {
    std::optional<Clock::TimePoint> until;
    Clock::TimePoint::duration left{};
    bool lookAtControllers = false;
    std::optional<Clock::TimePoint> nextFrame;
};

// How a wait in the host ended: woken (by an event, fed before returning,
// or early for another reason: the core looks again), at its end by the
// host's own timer (the core then has the window's clock there too), or at
// once because nothing could ever come (a host with nothing to wait on: a
// timed wait then sleeps on the window's clock, a rest ends).
enum class WaitEnd { kWoken, kTimedOut, kNothingComes };

// A host's refusal of a frame or an icon: its kind and its words.
struct HostRefusal {
    WindowProblem kind = WindowProblem::kHostRefused;
    std::string what;
};
// Nothing when the host did it.
using HostPut = std::optional<HostRefusal>;

// What a backend implements for the core. Everything runs on the main thread.
class HostDriver {
  public:
    virtual ~HostDriver() = default;

    // Called by PumpMessages: feed what the host has queued now; never blocks.
    virtual void TakeHostEvents() = 0;
    // Called by WaitUntil: block as `wait` says, or until a host event (fed
    // before returning) or a stop request; may return early.
    virtual WaitEnd WaitForHost(const HostWait& wait) = 0;
    // Called by ShowFrame with a checked frame: put `put` on screen.
    virtual HostPut PutFrame(const FrameView& frame, const FramePut& put) = 0;
    // Called by SetIcon with a checked icon.
    virtual HostPut PutIcon(const uint32_t* argb, int32_t width, int32_t height) = 0;
    // Called after an overflow: the keys the host holds down now.
    virtual void ReadHostKeys(HostKeys& down) = 0;
    // Called after a host call that fed a press of the full-screen toggle
    // (F11, Alt+Enter): cover the screen the window is on (`on`), or go back
    // to the size and place it had. False when the host refused, which the
    // driver has told the player (the window stays as it was).
    virtual bool PutFullScreen(bool on) = 0;
    // Called once a close request's handler has run: destroy the host window.
    virtual void CloseHost() {}
    // A stop request from outside (a signal): whether one is pending, and
    // taking it. Hosts without them keep these defaults.
    virtual bool StopPending() const { return false; }
    virtual bool TakeStop() { return false; }
    // Whether a connected game controller cannot be waited on, so that a
    // wait must end in time for a look at it.
    virtual bool ControllersNeedLooks() const { return false; }
};

} // namespace platform
