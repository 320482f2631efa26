#include "platform/system/window_core.h"

#include <algorithm>

namespace platform {

static_assert(kScreenSource > WindowCore::kMaxControllers, "a source of its own");

WindowCore::WindowCore(Clock& clock, HostDriver& driver)
    : clock_(clock), driver_(driver), frames_(kDefaultRefreshRate) {}

// Checks the icon, then hands it to the host.
bool WindowCore::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
    const std::string problem = IconProblem(argb, width, height);
    if (!problem.empty()) {
        return Fail(WindowProblem::kBadIcon, problem);
    }
    if (!open_) {
        return Fail(WindowProblem::kClosed, "SetIcon: the window is closed");
    }
    return Put(driver_.PutIcon(argb, width, height));
}

// A put's refusal becomes the call's failure.
bool WindowCore::Put(const HostPut& put) {
    return put.has_value() ? Fail(put->kind, put->what) : true;
}

void WindowCore::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

// A stop request first, before anything is read; then what the host has,
// a close request, a read of the keyboard after an overflow, and the held
// events the game time has reached.
void WindowCore::PumpMessages() {
    if (driver_.TakeStop()) {
        Close();
        return;
    }
    if (!open_) {
        return;
    }
    driver_.TakeHostEvents();
    CarryOutToggles();
    if (closeRequested_) {
        Close();
        return;
    }
    if (overflowed_) {
        Resync();
    }
    DeliverDue();
}

// Keeps an event for its pass; when the ring is full, what it holds is
// dropped and the keyboard is read again instead. Events come in the order
// they happened; one stamped before the event ahead of it was stamped by a
// coarser clock (Windows' message times are whole milliseconds), and is
// placed at that event's time, so that the passes see them in order.
void WindowCore::Hold(HeldEvent event) {
    if (!open_ || overflowed_) {
        return;
    }
    event.key.time = std::max(event.key.time, lastStamp_);
    lastStamp_ = event.key.time;
    if (!held_.Push(event)) {
        overflowed_ = true;
        held_.Clear();
    }
}

// A keyboard key; the full-screen toggle's keys are the window's own.
void WindowCore::HoldKey(uint8_t code, bool down, Clock::TimePoint stamp) {
    if (code != 0 && open_ && !fullScreenKeys_.Take(code, down)) {
        Hold(HeldEvent{false, KeyEvent{code, down, stamp}, 0});
    }
}

void WindowCore::HoldScreenKey(uint8_t code, bool down, Clock::TimePoint stamp) {
    if (code != 0) {
        screenKeys_[code] = down;
        Hold(HeldEvent{false, KeyEvent{code, down, stamp}, kScreenSource});
    }
}

// Every key goes with the focus; the controllers are ignored until it comes
// back, and what they held is forgotten, so that a button let go meanwhile
// does not count as still held once the focus is back.
void WindowCore::HoldFocusLoss(Clock::TimePoint stamp) {
    focused_ = false;
    fullScreenKeys_.LetGo();
    controllers_.fill(ControllerKeys{});
    screenKeys_.reset();
    Hold(HeldEvent{true, KeyEvent{0, false, stamp}, 0});
}

// A controller's keys that changed from `before`, held with it as source.
void WindowCore::HoldControllerChanges(int32_t slot, const ControllerKeys& before,
                                       Clock::TimePoint stamp) {
    const ControllerKeys& after = controllers_[static_cast<size_t>(slot)];
    for (const uint8_t code : ControllerKeys::kKeys) {
        if (before.Holds(code) != after.Holds(code)) {
            Hold(HeldEvent{false, KeyEvent{code, after.Holds(code), stamp},
                           static_cast<uint8_t>(slot + 1)});
        }
    }
}

void WindowCore::ControllerButton(int32_t slot, ControllerKeys::Button button, bool down,
                                  Clock::TimePoint stamp) {
    if (slot < 0 || slot >= kMaxControllers || !focused_) {
        return;
    }
    const ControllerKeys before = controllers_[static_cast<size_t>(slot)];
    controllers_[static_cast<size_t>(slot)].SetButton(button, down);
    HoldControllerChanges(slot, before, stamp);
}

void WindowCore::ControllerStick(int32_t slot, float x, Clock::TimePoint stamp) {
    if (slot < 0 || slot >= kMaxControllers || !focused_) {
        return;
    }
    const ControllerKeys before = controllers_[static_cast<size_t>(slot)];
    controllers_[static_cast<size_t>(slot)].SetStickX(x);
    HoldControllerChanges(slot, before, stamp);
}

// An unplugged controller lets go of every key it held.
void WindowCore::ControllerGone(int32_t slot, Clock::TimePoint stamp) {
    if (slot < 0 || slot >= kMaxControllers) {
        return;
    }
    const ControllerKeys before = controllers_[static_cast<size_t>(slot)];
    controllers_[static_cast<size_t>(slot)] = ControllerKeys{};
    HoldControllerChanges(slot, before, stamp);
}

// Hands on, in order, the held events the game time has reached.
void WindowCore::DeliverDue() {
    while (open_ && !held_.Empty()) {
        const HeldEvent event = held_.Front();
        if (gameTimeSet_ && event.key.time > gameTime_) {
            return;
        }
        held_.Pop();
        Deliver(event);
    }
}

// One key change or focus loss: a key changes for the listeners when the
// first source presses it or the last lets it go.
void WindowCore::Deliver(const HeldEvent& event) {
    if (event.focusLost) {
        delivered_.reset();
        holders_.fill(0);
        listeners_.FocusLost(event.key.time);
        return;
    }
    const uint32_t bit = 1u << event.source;
    const uint32_t holders = holders_[event.key.code];
    DeliverKey(event.key, event.key.down ? holders | bit : holders & ~bit);
}

// Sets who holds the key, and tells the listeners when that changes it.
void WindowCore::DeliverKey(const KeyEvent& key, uint32_t holders) {
    holders_[key.code] = holders;
    const bool down = holders != 0;
    if (down != delivered_[key.code]) {
        delivered_[key.code] = down;
        listeners_.KeyChanged(KeyEvent{key.code, down, key.time});
    }
}

// After an overflow: every key as the host's keyboard, its on-screen controls
// and the game controllers hold it now, changed for the listeners where they
// have it wrong.
void WindowCore::Resync() {
    overflowed_ = false;
    held_.Clear();
    ++keyResyncs_;
    HostKeys down;
    driver_.ReadHostKeys(down);
    const Clock::TimePoint now = clock_.Now();
    for (size_t code = 1; code < down.size(); ++code) {
        const bool game = !fullScreenKeys_.Holds(static_cast<uint8_t>(code));
        uint32_t holders = down[code] && game ? 1u : 0u;
        if (screenKeys_[code]) {
            holders |= 1u << kScreenSource;
        }
        for (size_t slot = 0; slot < controllers_.size(); ++slot) {
            if (controllers_[slot].Holds(static_cast<uint8_t>(code))) {
                holders |= 1u << (slot + 1);
            }
        }
        DeliverKey(KeyEvent{static_cast<uint8_t>(code), holders != 0, now}, holders);
    }
}

// Asks the host to go to full screen or back, once for each press of the
// toggle fed since the last look.
void WindowCore::CarryOutToggles() {
    while (fullScreenKeys_.TakePress()) {
        if (!open_ || closeRequested_) {
            continue; // a window on its way out stays as it is
        }
        ++fullScreenAsks_;
        if (driver_.PutFullScreen(!fullScreen_)) {
            fullScreen_ = !fullScreen_;
        }
    }
}

// Runs the close handler once, then lets the host destroy its window.
void WindowCore::Close() {
    if (!open_ || closing_) {
        return;
    }
    closing_ = true;
    if (closeHandler_) {
        closeHandler_();
    }
    open_ = false;
    held_.Clear();
    driver_.CloseHost();
}

void WindowCore::SetRefreshRate(int32_t hertz) {
    frames_.SetRate(hertz > 0 ? hertz : kDefaultRefreshRate);
}

// A refresh has come or an expose waits; always when ShowFrame has a failure
// to report.
bool WindowCore::WantsFrame() const {
    return !open_ || !pendingFailure_.empty() || frames_.Wants(clock_.Now());
}

// Now when a frame is wanted now, else the next refresh.
Clock::TimePoint WindowCore::NextFrameTime() const {
    const Clock::TimePoint now = clock_.Now();
    return WantsFrame() ? now : frames_.Next(now);
}

// Checks the frame, then puts it when the schedule says so. The failures are
// worded in RefuseFrame, so that no string is alive while the frame is offered
// and put: in the browser a call that may throw while a string waits to be
// destroyed goes out to the page and back (an exception trampoline), and this
// runs each frame.
bool WindowCore::ShowFrame(const FrameView& frame) {
    if (RefuseFrame(frame)) {
        return false;
    }
    ++framesOffered_;
    FramePut put;
    if (!frames_.Offer(frame, clock_.Now(), put)) {
        // Skipped: the picture on screen is still this one when nothing
        // changed since the last frame put (every pass drawn, the world still).
        shownThisPass_ = framesShown_ > 0 && !frames_.KeepsChanges();
        return true;
    }
    ++framesShown_;
    shownThisPass_ = true;
    return Put(driver_.PutFrame(frame, put));
}

// A bad frame, a closed window or a failure waiting to be told: noted as the
// last problem, and true.
bool WindowCore::RefuseFrame(const FrameView& frame) {
    if (const std::string problem = FrameProblem(frame); !problem.empty()) {
        Fail(WindowProblem::kBadFrame, problem);
    } else if (!open_) {
        Fail(WindowProblem::kClosed, "ShowFrame: the window is closed");
    } else if (!pendingFailure_.empty()) {
        std::string failure;
        failure.swap(pendingFailure_);
        Fail(WindowProblem::kHostRefused, failure);
    } else {
        return false;
    }
    return true;
}

// Whether a wait must end now: the window closed or is closing, a stop
// request, a read of the keyboard or a failure waiting for the pump.
bool WindowCore::Interrupted() const {
    return !open_ || closeRequested_ || overflowed_ || driver_.StopPending() ||
           !pendingFailure_.empty();
}

// Sleeps in the host until the deadline, taking events as they come; after
// RestUntilInput, first until an event comes, however long that is. A rest
// begins only in a pass whose frame is on screen, so that the still picture
// is there while the program waits.
Clock::TimePoint WindowCore::WaitUntil(Clock::TimePoint deadline) {
    if (restPending_ && shownThisPass_) {
        restPending_ = false;
        const std::optional<Clock::TimePoint> resumed = Rest();
        if (resumed.has_value() && *resumed > deadline) {
            return *resumed;
        }
    }
    ++timedWaits_;
    while (clock_.Now() < deadline && !Interrupted()) {
        WaitInHost(deadline);
        CarryOutToggles();
    }
    if (overflowed_ && clock_.Now() < deadline) {
        clock_.SleepUntil(deadline); // the pump reads the keyboard again first
    }
    return deadline;
}

// The wait of a world at rest: no deadline. The stamp of the event that
// ended it (the pass it falls in is where the game goes on), or none when
// something else did (an expose, a close or stop request, a host with
// nothing to wait for).
std::optional<Clock::TimePoint> WindowCore::Rest() {
    ++rests_;
    resting_ = true;
    while (held_.Empty() && !Interrupted() && !frames_.RedrawPending()) {
        if (!WaitInHost(std::nullopt)) {
            break;
        }
        CarryOutToggles();
    }
    resting_ = false;
    if (!held_.Empty() && !overflowed_) {
        frames_.SkipTo(held_.Front().key.time);
        return held_.Front().key.time;
    }
    return std::nullopt;
}

// The pass's game time; a rest asked for before it lapses with it.
void WindowCore::SetGameTime(Clock::TimePoint time) {
    gameTimeSet_ = true;
    gameTime_ = time;
    restPending_ = false;
    shownThisPass_ = false;
}

std::optional<Clock::TimePoint> WindowCore::WaitDeadline(std::optional<Clock::TimePoint> deadline,
                                                         bool controllerLooks) const {
    if (!controllerLooks) {
        return deadline;
    }
    const Clock::TimePoint look = clock_.Now() + frames_.Period();
    return deadline.has_value() ? std::min(*deadline, look) : look;
}

// One wait in the host until `deadline` (none: no limit), ended in time for
// a look at a controller that cannot be waited on. A wait the host's timer
// ended has the window's clock there too (a clock that is not the host's, a
// test's, has not moved); with nothing to wait for, a timed wait sleeps on
// the clock. False when, with no deadline, nothing could ever come: the rest
// then ends at once.
bool WindowCore::WaitInHost(std::optional<Clock::TimePoint> deadline) {
    HostWait wait;
    wait.lookAtControllers = driver_.ControllersNeedLooks();
    wait.until = WaitDeadline(deadline, wait.lookAtControllers);
    const Clock::TimePoint now = clock_.Now();
    if (wait.until.has_value()) {
        wait.left = std::max(*wait.until - now, Clock::TimePoint::duration::zero());
    }
    if (!frames_.Wants(now)) {
        wait.nextFrame = frames_.Next(now);
    }
    switch (driver_.WaitForHost(wait)) {
    case WaitEnd::kWoken:
        return true;
    case WaitEnd::kTimedOut:
        if (wait.until.has_value() && clock_.Now() < *wait.until) {
            clock_.SleepUntil(*wait.until);
        }
        return true;
    case WaitEnd::kNothingComes:
        if (deadline.has_value() && clock_.Now() < *deadline) {
            clock_.SleepUntil(*deadline);
        }
        return deadline.has_value();
    }
    return true;
}

bool WindowCore::Fail(WindowProblem kind, const std::string& what) {
    lastProblem_ = kind;
    lastError_ = what;
    return false;
}

} // namespace platform
