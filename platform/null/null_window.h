// The null backend's window: nothing on screen. It keeps the picture it was
// shown, updated as a real screen would be: whole when the frame is whole,
// else only in the changed rectangles (so a test that compares it with the
// device's picture checks those rectangles). It takes key events, focus loss
// and close requests from the test, each stamped with a time on the clock
// (now, unless the test says when), and delivers them in a later
// PumpMessages as a real pump would: a close request at once, key and focus
// events once the game time set by SetGameTime has reached their stamp. Its
// waits between passes sleep on the clock. It decides which frames it wants
// by its setting:
//   kAtRefreshRate  one per display refresh on the system's clock, as a real
//                   window does (the default; 60 Hz unless told otherwise)
//   kEveryFrame     every frame offered
//   kNoFrames       none (the device then draws nothing)
// Nothing it does allocates after it is made.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pace/fixed_rate_grid.h"
#include "platform/system/clock.h"
#include "platform/system/key_listeners.h"
#include "platform/system/window.h"

namespace platform {

class NullWindow final : public Window {
  public:
    enum class WantsFrames { kAtRefreshRate, kEveryFrame, kNoFrames };

    // The most events queued between two pumps.
    static constexpr int32_t kMaxQueuedEvents = 64;

    // A window on `clock`, which must outlive it.
    explicit NullWindow(Clock& clock);

    void Show() override { shown_ = true; }
    bool SetIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void SetCloseHandler(std::function<void()> handler) override;
    void PumpMessages() override;
    bool IsOpen() const override { return open_; }
    const std::string& LastError() const override { return lastError_; }
    bool AddKeyListener(KeyListener* listener) override;
    void RemoveKeyListener(KeyListener* listener) override;
    bool WantsFrame() const override;
    bool ShowFrame(const FrameView& frame) override;
    Clock::TimePoint NextFrameTime() const override;
    void WaitUntil(Clock::TimePoint deadline) override;
    void SetGameTime(Clock::TimePoint time) override;

    // Test controls. Each event is stamped with the clock's time now (or
    // `time`) and handled by a later PumpMessages (see above); false when
    // the queue is full.
    bool PressKey(uint8_t code, bool down);
    bool PressKeyAt(uint8_t code, bool down, Clock::TimePoint time);
    bool LoseFocus();
    bool RequestClose();
    void SetWantsFrames(WantsFrames wants) { wants_ = wants; }
    void SetRefreshRate(int32_t hertz) { refreshes_.SetRate(hertz); }
    // While set, ShowFrame fails with "the frame was refused".
    void SetRefuseFrames(bool refuse) { refuseFrames_ = refuse; }

    // What happened to it.
    bool Shown() const { return shown_; }
    int64_t FramesOffered() const { return framesOffered_; }
    int64_t FramesShown() const { return framesShown_; }
    // The picture shown so far (pitch = width; empty before the first
    // frame), and whether the last frame was whole or what changed in it.
    const std::vector<uint32_t>& LastFrame() const { return lastFrame_; }
    int32_t LastWidth() const { return lastWidth_; }
    int32_t LastHeight() const { return lastHeight_; }
    bool LastWhole() const { return lastWhole_; }
    const std::vector<FrameRect>& LastChanged() const { return lastChanged_; }
    int32_t IconWidth() const { return iconWidth_; }
    // The game time last set by Present (the epoch before any).
    Clock::TimePoint GameTime() const { return gameTime_; }

  private:
    enum class EventKind { kKey, kFocusLost, kClose };
    struct Event {
        EventKind kind;
        KeyEvent key;
    };

    bool Queue(const Event& event);
    void Copy(const FrameView& frame, const FrameRect& rect);
    void Deliver(const Event& event);
    bool Due(const Event& event) const;
    bool Fail(const std::string& what);

    Clock& clock_;
    WantsFrames wants_ = WantsFrames::kAtRefreshRate;
    FixedRateGrid refreshes_;
    bool open_ = true;
    bool closing_ = false;
    bool shown_ = false;
    bool refuseFrames_ = false;
    std::string lastError_;
    std::function<void()> closeHandler_;
    KeyListeners listeners_;
    std::array<Event, kMaxQueuedEvents> queue_{};
    int32_t queued_ = 0;
    bool gameTimeSet_ = false;
    Clock::TimePoint gameTime_{};
    int64_t framesOffered_ = 0;
    int64_t framesShown_ = 0;
    std::vector<uint32_t> lastFrame_;
    int32_t lastWidth_ = 0;
    int32_t lastHeight_ = 0;
    bool lastWhole_ = false;
    bool skipped_ = false;
    std::vector<FrameRect> lastChanged_;
    int32_t iconWidth_ = 0;
};

} // namespace platform
