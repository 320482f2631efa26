// The program's one window in the browser: the page's 640 x 480 canvas, on
// the window core.
//
// Frames. PutFrame converts the rectangles the core hands on into the
// window's RGBA picture (in the program's memory) and has the page put those
// rectangles on the canvas, with putImageData (page_canvas.js); a frame with
// nothing changed puts nothing. The
// core's refresh grid is kept in phase with the page's animation frames, a
// few milliseconds ahead of each, so that the picture the browser shows is
// the newest the loop could draw for it.
//
// Events. The host's side of the pump takes the raw facts the page queued
// since the last pump (page_queue.js): keys (by place, as set-1 codes), the
// touch controls (the keys they stand for, a source of their own), focus
// loss (blur, the tab hidden) and its return, the close request (pagehide)
// and the game controllers, each with the DOM event's own stamp on
// performance.now(), the window's clock, placed by the host stamp rule
// (host_stamp.h), and feeds them to the core, which holds them until their
// pass and lets every key go with the focus. The driver keeps which keys the
// page's keyboard said are down, which the core reads after an overflow (no
// DOM call says which keys are down).
//
// Waiting. A timed wait yields to the browser until its deadline; one that
// ends at the next refresh, once the page's frames are timed, yields until
// that animation frame and runs in its callback, so the passes due by then
// and the picture of the last of them go on the canvas in the same frame:
// while the figure moves the page wakes once a frame, for the frame. A rest
// yields until the page queues an event, with no timer and no animation
// frame asked for meanwhile (the page shows `resting` to its tests then).
//
// The host's side is WebDriver, the window core's driver (host_driver.h);
// WebWindow is the core with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/host_driver.h"
#include "platform/system/window_core.h"
#include "platform/web/page_calls.h"

namespace platform {

class WebDriver final : public HostDriver {
  public:
    // How long before the expected animation frame the window starts
    // wanting the frame for it. The loop waits for that frame and draws in
    // its callback, which comes after the frame's time: the lead is only a
    // margin for a frame's time foreseen a little late. (A longer one would
    // give a key that comes in the lead's last milliseconds before a frame
    // to the frame after it.)
    static constexpr double kFrameLeadMs = 1.0;

    // `sink` and `clock` (the page's, which its timed waits sleep on) must
    // outlive the driver.
    WebDriver(HostSink& sink, Clock& clock);

    // Attaches to the page's canvas; false when the page cannot hold it.
    bool Open();

    void TakeHostEvents() override;
    WaitEnd WaitForHost(const HostWait& wait) override;
    HostPut PutFrame(const FrameView& frame, const FramePut& put) override;
    HostPut PutIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void ReadHostKeys(HostKeys& down) override;
    // The page is made full screen by the browser itself (its F11) and by
    // the page's own button; the window inside it has no full screen of its
    // own, and leaves the page as it is.
    bool PutFullScreen(bool /*on*/) override { return true; }

  private:
    void TakeEvent(const WebPageEvent& event);
    void TakeControllerEvent(const WebPageEvent& event, Clock::TimePoint stamp);
    void FollowAnimationFrames();
    bool IsNextFrame(const HostWait& wait) const;
    void Stage(const FrameView& frame, const FrameRect& rect);

    HostSink& sink_;
    Clock& clock_;
    std::vector<uint32_t> rgba_;
    HostKeys keyboard_; // the keys the page's keyboard said are down
    int32_t refreshRate_ = 0;
    std::optional<uint64_t> framesFollowedIn_; // the task that last read the page's frames
};

class WebWindow final : public WindowCore {
  public:
    // Called by WebSystem::CreateMainWindow: the window on the page's canvas,
    // hidden, or null with `error` when the page cannot hold it. The clock
    // must outlive it.
    static std::unique_ptr<WebWindow> Create(Clock& clock, std::string& error);

    void Show() override;

  private:
    explicit WebWindow(Clock& clock) : WindowCore(clock, driver_), driver_(Sink(), clock) {}

    WebDriver driver_;
};

} // namespace platform
