// The window core: the rules every backend's window shares, written once.
// A backend's window is a WindowCore with a host driver (host_driver.h) of
// its own: the driver feeds the core's sink what its host reports (raw key,
// focus and close events with their stamps, a lost event queue, an expose,
// the display's rate) and puts on screen the rectangles it is handed; the
// core decides everything else, as a windowing library's core keeps the
// keyboard's rules while its drivers only feed it:
//
//   Keys and focus. Each key change and focus loss waits in a fixed ring
//   (HeldEvents) until the game time (SetGameTime) reaches its stamp, then
//   goes to the listeners in order: an event stamped inside pass k reaches
//   pass k + 1's pump, never an earlier one. A focus loss lets every key go.
//   When the ring or the host's own queue overflows, what is held is dropped
//   and the keyboard is read again from the host (ReadHostKeys) at the next
//   pump: every key the listeners think down that the host says is up is
//   released, so no key stays held.
//   Controllers. A game controller feeds its buttons and stick, and the core
//   turns them into the keys they stand for (ControllerKeys), held in the
//   same ring with the controller as their source. A key is down while any
//   source holds it (the keyboard, any controller) and goes up when the last
//   lets it go; a controller unplugged lets go of what it held. A host's own
//   on-screen controls (a touch screen's) stand for their keys the same way,
//   a source of their own (HoldScreenKey). Without the
//   focus a controller plays no more than the keyboard does: from a focus
//   loss until the host says the focus came back (HostFocusGained) its
//   buttons and stick are ignored, and what it held counts as let go.
//   Full screen. F11, or Alt with Enter, takes the window to full screen
//   and back (FullScreenKeys): the core recognises the toggle in the keys it
//   is fed, keeps those keys from the game (Alt stays an ordinary key), and
//   once the host's call that fed them has returned, asks the host to cover
//   its screen or to go back (PutFullScreen), once per press. Nothing else
//   changes: held keys stay held, and the host's resize is an expose.
//   Close. A close request (or a stop request from outside, checked before
//   anything is read) is acted on by the pump that first sees it: the close
//   handler runs once, the host window is destroyed (CloseHost), and nothing
//   more is handed on.
//   Frames. At most one frame per display refresh is put (FrameSchedule); a
//   frame skipped between refreshes keeps its changed rectangles for the
//   next; an expose puts the next frame whole. Frames and icons are checked
//   (FrameProblem, IconProblem) before a backend sees them.
//   Waiting. WaitUntil sleeps in the host (WaitForHost) until the deadline,
//   waking as events arrive so that they are stamped when they came; a
//   connected controller that cannot be waited on ends each wait in time
//   for a look once a refresh; a wait the host's timer ended has the
//   window's clock at its end too (a test's clock that stands still). After
//   RestUntilInput, the next wait has no deadline at all: it lasts until an
//   event arrives, and returns the stamp of that event so that the game time
//   moves to the pass it falls in. It begins only in a pass whose frame is
//   on screen, put in that pass or skipped with nothing changed since a
//   frame was put, so that the picture on screen is the still world's.
//
// Everything runs on the main thread; nothing here allocates after the window
// is made, and nothing here calls a host but through its driver.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/controller_keys.h"
#include "platform/system/frame_schedule.h"
#include "platform/system/full_screen_keys.h"
#include "platform/system/held_events.h"
#include "platform/system/host_driver.h"
#include "platform/system/host_stamp.h"
#include "platform/system/key_listeners.h"
#include "platform/system/window.h"

namespace platform {

class WindowCore : public Window {
  public:
    static constexpr int32_t kDefaultRefreshRate = 60;
    // The game controllers a window tells apart; a backend refuses more.
    static constexpr int32_t kMaxControllers = 15;

    bool SetIcon(const uint32_t* argb, int32_t width, int32_t height) final;
    void SetCloseHandler(std::function<void()> handler) final;
    void PumpMessages() final;
    bool IsOpen() const final { return open_; }
    const std::string& LastError() const final { return lastError_; }
    WindowProblem LastProblem() const final { return lastProblem_; }
    bool AddKeyListener(KeyListener* listener) final { return listeners_.Add(listener); }
    void RemoveKeyListener(KeyListener* listener) final { listeners_.Remove(listener); }
    bool WantsFrame() const final;
    bool ShowFrame(const FrameView& frame) final;
    Clock::TimePoint NextFrameTime() const final;
    Clock::TimePoint WaitUntil(Clock::TimePoint deadline) final;
    void SetGameTime(Clock::TimePoint time) final;
    void RestUntilInput() final { restPending_ = restsAllowed_; }

    // For tests: frames offered and put, the held keys read again from the
    // host, the waits that had no deadline, and whether one is under way.
    int64_t FramesOffered() const { return framesOffered_; }
    int64_t FramesShown() const { return framesShown_; }
    int64_t KeyResyncs() const { return keyResyncs_; }
    int64_t Rests() const { return rests_; }
    int64_t TimedWaits() const { return timedWaits_; }
    bool Resting() const { return resting_; }
    // Whether the window was last asked to cover its screen and did, and how
    // many times the host was asked to go to full screen or back.
    bool FullScreen() const { return fullScreen_; }
    int64_t FullScreenAsks() const { return fullScreenAsks_; }
    // The game time last set (the epoch before any).
    Clock::TimePoint GameTime() const { return gameTime_; }

  protected:
    // `clock` and `driver` must outlive the window; the driver is not called
    // before the window's first call (it may be a member of the backend's
    // window, made after the core, with Sink()).
    WindowCore(Clock& clock, HostDriver& driver);

    // What the driver feeds.
    HostSink& Sink() { return sink_; }
    // For the null window's tests: frames by its setting, and a run with
    // rests compared to one without.
    void SetFramePolicy(FrameSchedule::Policy policy) { frames_.SetPolicy(policy); }
    void AllowRests(bool allowed) { restsAllowed_ = allowed; }
    // When a wait that ends at `deadline` (none: no limit) must end at the
    // latest: a game controller that cannot be waited on (`controllerLooks`)
    // is looked at once a display refresh.
    std::optional<Clock::TimePoint> WaitDeadline(std::optional<Clock::TimePoint> deadline,
                                                 bool controllerLooks) const;

  private:
    // The core as its driver sees it: the feeding calls, nothing else.
    class CoreSink final : public HostSink {
      public:
        explicit CoreSink(WindowCore& core) : core_(core) {}
        void HoldKey(uint8_t code, bool down, Clock::TimePoint stamp) override {
            core_.HoldKey(code, down, stamp);
        }
        void HoldKey(uint8_t code, bool down, HostStamp stamp) override {
            core_.HoldKey(code, down, TimeOf(stamp));
        }
        void HoldFocusLoss(Clock::TimePoint stamp) override { core_.HoldFocusLoss(stamp); }
        void HoldScreenKey(uint8_t code, bool down, Clock::TimePoint stamp) override {
            core_.HoldScreenKey(code, down, stamp);
        }
        Clock::TimePoint TimeOf(HostStamp stamp) const override {
            return TimeOfHostStamp(stamp, core_.clock_.Now());
        }
        void HostFocusGained() override { core_.focused_ = true; }
        void HostCloseRequest() override { core_.closeRequested_ = true; }
        void HostLostEvents() override { core_.overflowed_ = true; }
        void HostExposed() override { core_.frames_.RedrawAll(); }
        void HostRefreshRate(int32_t hertz) override { core_.SetRefreshRate(hertz); }
        void HostRefreshMilliHertz(int32_t milliHertz) override {
            core_.SetRefreshRate((milliHertz + 500) / 1000);
        }
        void HostRefreshAt(Clock::TimePoint next) override { core_.frames_.Align(next); }
        void HostFrameShown(Clock::TimePoint stamp) override {
            core_.frames_.Align(stamp + core_.frames_.Period());
        }
        void HostFailed(const std::string& what) override { core_.pendingFailure_ = what; }
        void HostFullScreen(bool on) override { core_.fullScreen_ = on; }
        void HostControllerButton(int32_t slot, ControllerKeys::Button button, bool down,
                                  Clock::TimePoint stamp) override {
            core_.ControllerButton(slot, button, down, stamp);
        }
        void HostControllerStick(int32_t slot, float x, Clock::TimePoint stamp) override {
            core_.ControllerStick(slot, x, stamp);
        }
        void HostControllerGone(int32_t slot, Clock::TimePoint stamp) override {
            core_.ControllerGone(slot, stamp);
        }

      private:
        WindowCore& core_;
    };

    void HoldKey(uint8_t code, bool down, Clock::TimePoint stamp);
    void HoldFocusLoss(Clock::TimePoint stamp);
    void HoldScreenKey(uint8_t code, bool down, Clock::TimePoint stamp);
    void SetRefreshRate(int32_t hertz);
    void ControllerButton(int32_t slot, ControllerKeys::Button button, bool down,
                          Clock::TimePoint stamp);
    void ControllerStick(int32_t slot, float x, Clock::TimePoint stamp);
    void ControllerGone(int32_t slot, Clock::TimePoint stamp);
    bool Fail(WindowProblem kind, const std::string& what);
    bool RefuseFrame(const FrameView& frame);
    bool Put(const HostPut& put);
    bool WaitInHost(std::optional<Clock::TimePoint> deadline);
    void Close();
    void Hold(HeldEvent event);
    void HoldControllerChanges(int32_t slot, const ControllerKeys& before, Clock::TimePoint stamp);
    void DeliverKey(const KeyEvent& key, uint32_t holders);
    void Resync();
    void CarryOutToggles();
    void DeliverDue();
    void Deliver(const HeldEvent& event);
    bool Interrupted() const;
    std::optional<Clock::TimePoint> Rest();

    Clock& clock_;
    HostDriver& driver_;
    CoreSink sink_{*this};
    KeyListeners listeners_;
    HeldEvents held_;
    FullScreenKeys fullScreenKeys_;
    HostKeys delivered_;                  // the keys the listeners were last told are down
    std::array<uint32_t, 256> holders_{}; // per key, a bit per source holding it
    std::array<ControllerKeys, kMaxControllers> controllers_{};
    HostKeys screenKeys_; // what the on-screen controls hold, as fed
    FrameSchedule frames_;
    std::function<void()> closeHandler_;
    std::string lastError_;
    WindowProblem lastProblem_ = WindowProblem::kNone;
    std::string pendingFailure_;
    bool open_ = true;
    bool focused_ = true; // until a focus loss: controllers are heard
    bool closing_ = false;
    bool closeRequested_ = false;
    bool overflowed_ = false;
    Clock::TimePoint lastStamp_{}; // of the last event held
    bool gameTimeSet_ = false;
    Clock::TimePoint gameTime_{};
    bool restPending_ = false;
    bool restsAllowed_ = true;
    bool shownThisPass_ = false; // this pass's frame is on screen (put, or unchanged since)
    bool resting_ = false;
    bool fullScreen_ = false;
    int64_t fullScreenAsks_ = 0;
    int64_t framesOffered_ = 0;
    int64_t framesShown_ = 0;
    int64_t keyResyncs_ = 0;
    int64_t rests_ = 0;
    int64_t timedWaits_ = 0;
};

} // namespace platform
