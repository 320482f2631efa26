// The program's one window in the browser: the page's 640 x 480 canvas.
//
// Frames. ShowFrame converts the changed rectangles of the frame into the
// window's RGBA picture (in the program's memory) and stages them; the page
// puts the union of what was staged on the canvas at its next animation
// frame, with putImageData, and nothing when nothing was (library.js). The
// window wants a frame once per animation frame, in the last few
// milliseconds before it is due, so that the picture the browser shows is
// the newest the loop could draw for it; the device draws no frame between.
//
// The message pump takes what the page queued since the last pump: keys (by
// place, as set-1 codes, no repeats), focus loss (blur, the tab hidden) and
// the close request (pagehide), each stamped on performance.now() when the
// page saw it. Once the loop has told the window its game time
// (SetGameTime), an event waits for the pass whose time it falls in.
// It never blocks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/key_listeners.h"
#include "platform/system/window.h"

namespace platform {

class WebWindow final : public Window {
  public:
    // How long before the expected animation frame the window starts
    // wanting the frame for it: more than the time between two passes.
    static constexpr double kFrameLeadMs = 4.0;
    // The most page events held between two pumps.
    static constexpr int32_t kMaxHeldEvents = 256;

    // Called by WebSystem::CreateMainWindow: the window on the page's canvas,
    // hidden, or null with `error` when the page cannot hold it. The clock
    // must outlive it.
    static std::unique_ptr<WebWindow> Create(Clock& clock, std::string& error);

    void Show() override;
    bool SetIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void SetCloseHandler(std::function<void()> handler) override;
    void PumpMessages() override;
    bool IsOpen() const override { return open_; }
    const std::string& LastError() const override { return lastError_; }
    bool AddKeyListener(KeyListener* listener) override;
    void RemoveKeyListener(KeyListener* listener) override;
    bool WantsFrame() const override;
    bool ShowFrame(const FrameView& frame) override;

    // When the window next wants a frame on its clock: shortly before the
    // page's next animation frame (a time already past when it wants one now).
    Clock::TimePoint NextFrameTime() const override;

    // Yields to the browser until `deadline`: the page takes its events,
    // stamped as they come, and draws meanwhile. A page has no stop requests.
    void WaitUntil(Clock::TimePoint deadline) override;

    // The loop's game time: from now on the pump hands on only the events
    // stamped at or before it.
    void SetGameTime(Clock::TimePoint time) override;

  private:
    struct Held {
        int32_t kind;
        uint8_t code;
        Clock::TimePoint time;
    };

    explicit WebWindow(Clock& clock);
    void TakePageEvents();
    void Deliver(const Held& event);
    void Close();
    void Stage(const FrameView& frame, const FrameRect& rect);
    bool Fail(const std::string& what);

    Clock& clock_;
    bool open_ = true;
    bool closing_ = false;
    bool timed_ = false;
    Clock::TimePoint gameTime_{};
    std::string lastError_;
    std::function<void()> closeHandler_;
    KeyListeners listeners_;
    std::array<Held, kMaxHeldEvents> held_{};
    int32_t heldCount_ = 0;
    std::vector<uint32_t> rgba_;
};

} // namespace platform
