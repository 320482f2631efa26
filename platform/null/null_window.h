// The null backend's window: nothing on screen, on the window core. It keeps
// the picture it was put, updated as a real screen would be: whole when the
// core puts the frame whole, else only in the rectangles it is handed (so a
// test that compares it with the device's picture checks those rectangles).
// It takes key events, focus loss and close requests from the test, each
// stamped with a time on the clock (now, unless the test says when), and
// feeds them to the core at the next pump, as a host's queue would; an event
// stamped later than the clock is one the test has set up to come then. Its
// waits sleep on the clock, and a rest lasts until the first event set up
// (or, when there is none, ends at once). It keeps its own model of the
// keyboard for the core to read after an overflow. Nothing it does allocates
// after it is made. Frames are wanted by its setting:
//   kAtRefreshRate  one per display refresh on the system's clock, as a real
//                   window does (the default; 60 Hz unless told otherwise)
//   kEveryFrame     every frame offered
//   kNoFrames       none (the device then draws nothing)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/window_core.h"

namespace platform {

class NullWindow final : public WindowCore {
  public:
    enum class WantsFrames { kAtRefreshRate, kEveryFrame, kNoFrames };

    // The most events the test may queue between two pumps; more overflow
    // the queue, as a host's would.
    static constexpr int32_t kMaxQueuedEvents = 1024;

    // A window on `clock`, which must outlive it.
    explicit NullWindow(Clock& clock);

    void Show() override { shown_ = true; }

    // Test controls. Each event is stamped with the clock's time now (or
    // `time`) and reaches the core at the next pump.
    void PressKey(uint8_t code, bool down);
    void PressKeyAt(uint8_t code, bool down, Clock::TimePoint time);
    void LoseFocus();
    void GainFocus();
    void LoseFocusAt(Clock::TimePoint time);
    void RequestClose();
    // A game controller in `slot`: a button, its left stick (-1 to 1), unplugged.
    void ControllerButton(int32_t slot, ControllerKeys::Button button, bool down);
    void ControllerStick(int32_t slot, float x);
    void UnplugController(int32_t slot);
    // The host's queue overflowed: the core reads the keyboard again.
    void LoseEvents();
    void SetWantsFrames(WantsFrames wants);
    void SetRefreshRate(int32_t hertz) { HostRefreshRate(hertz); }
    void Expose() { HostExposed(); }
    // Off: the window never rests, as a window before rests did.
    void SetRests(bool allowed) { AllowRests(allowed); }
    // While set, ShowFrame fails with "the frame was refused".
    void SetRefuseFrames(bool refuse);
    // While set, the screen cannot be covered: full screen is refused.
    void SetRefuseFullScreen(bool refuse) { refuseFullScreen_ = refuse; }

    // What happened to it.
    bool Shown() const { return shown_; }
    // The picture put so far (pitch = width; empty before the first frame),
    // and whether the last frame put was whole or what was put of it.
    const std::vector<uint32_t>& LastFrame() const { return lastFrame_; }
    int32_t LastWidth() const { return lastWidth_; }
    int32_t LastHeight() const { return lastHeight_; }
    bool LastWhole() const { return lastWhole_; }
    // Pixels copied into the kept picture by every put so far.
    int64_t PixelsPut() const { return pixelsPut_; }
    const std::vector<FrameRect>& LastChanged() const { return lastChanged_; }
    int32_t IconWidth() const { return iconWidth_; }
    // Whether the window covers its (imagined) screen.
    bool CoversScreen() const { return coversScreen_; }
    // Whether the test's keyboard holds `code` down now.
    bool Holds(uint8_t code) const { return keyboard_[code]; }
    // The rests that found nothing set up to end them.
    int64_t EmptyRests() const { return emptyRests_; }

  private:
    enum class Kind { kKey, kFocusLost, kFocusGained, kClose, kButton, kStick, kUnplug };
    struct Queued {
        Kind kind;
        KeyEvent key; // for a controller: code is the button, down its state
        int32_t slot = 0;
        float x = 0;
    };

    void Queue(const Queued& event);
    void TakeHostEvents() override;
    bool WaitForHost(std::optional<Clock::TimePoint> deadline) override;
    bool PutFrame(const FrameView& frame, const FramePut& put) override;
    bool PutIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void ReadHostKeys(HostKeys& down) override { down = keyboard_; }
    bool PutFullScreen(bool on) override;
    void Copy(const FrameView& frame, const FrameRect& rect);

    bool shown_ = false;
    bool refuseFrames_ = false;
    bool refuseFullScreen_ = false;
    bool coversScreen_ = false;
    std::array<Queued, kMaxQueuedEvents> queue_{};
    int32_t queued_ = 0;
    HostKeys keyboard_;
    std::vector<uint32_t> lastFrame_;
    int32_t lastWidth_ = 0;
    int32_t lastHeight_ = 0;
    bool lastWhole_ = false;
    int64_t pixelsPut_ = 0;
    std::vector<FrameRect> lastChanged_;
    int32_t iconWidth_ = 0;
    int64_t emptyRests_ = 0;
};

} // namespace platform
