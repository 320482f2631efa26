// The null backend's window: nothing on screen, on the window core. It keeps
// the picture it was put, updated as a real screen would be: whole when the
// core puts the frame whole, else only in the rectangles it is handed (so a
// test that compares it with the device's picture checks those rectangles).
// It takes key events, focus loss and close requests from the test, each
// stamped with a time on the clock (now, unless the test says when), and
// its driver feeds them to the core at the next pump, as a host's queue
// would; an event stamped later than the clock is one the test has set up
// to come then. Nothing can arrive while it waits: a timed wait sleeps on
// the clock, and a rest lasts until the first event set up (or, when there
// is none, ends at once). It keeps its own model of the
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
#include "platform/system/host_driver.h"
#include "platform/system/window_core.h"

namespace platform {

// The null window's host: the test's queue of events, its keyboard and the
// picture it was put.
class NullDriver final : public HostDriver {
  public:
    // The most events the test may queue between two pumps; more overflow
    // the queue, as a host's would.
    static constexpr int32_t kMaxQueuedEvents = 1024;

    enum class Kind {
        kKey,
        kScreenKey,
        kFocusLost,
        kFocusGained,
        kClose,
        kButton,
        kStick,
        kUnplug
    };
    struct Queued {
        Kind kind;
        KeyEvent key; // for a controller: code is the button, down its state
        int32_t slot = 0;
        float x = 0;
    };

    explicit NullDriver(HostSink& sink);

    void Queue(const Queued& event);
    void SetKey(uint8_t code, bool down) { keyboard_[code] = down; }
    void ReleaseKeys() { keyboard_.reset(); }
    void SetRefuseFrames(bool refuse) { refuseFrames_ = refuse; }
    void SetRefuseFullScreen(bool refuse) { refuseFullScreen_ = refuse; }
    void SetCoversScreen(bool on) { coversScreen_ = on; }

    const std::vector<uint32_t>& LastFrame() const { return lastFrame_; }
    int32_t LastWidth() const { return lastWidth_; }
    int32_t LastHeight() const { return lastHeight_; }
    bool LastWhole() const { return lastWhole_; }
    int64_t PixelsPut() const { return pixelsPut_; }
    const std::vector<FrameRect>& LastChanged() const { return lastChanged_; }
    int32_t IconWidth() const { return iconWidth_; }
    bool CoversScreen() const { return coversScreen_; }
    bool Holds(uint8_t code) const { return keyboard_[code]; }
    int64_t EmptyRests() const { return emptyRests_; }

    void TakeHostEvents() override;
    WaitEnd WaitForHost(const HostWait& wait) override;
    HostPut PutFrame(const FrameView& frame, const FramePut& put) override;
    HostPut PutIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void ReadHostKeys(HostKeys& down) override { down = keyboard_; }
    bool PutFullScreen(bool on) override;

  private:
    void Copy(const FrameView& frame, const FrameRect& rect);

    HostSink& sink_;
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

class NullWindow final : public WindowCore {
  public:
    enum class WantsFrames { kAtRefreshRate, kEveryFrame, kNoFrames };

    static constexpr int32_t kMaxQueuedEvents = NullDriver::kMaxQueuedEvents;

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
    // A key of the host's on-screen controls (a touch screen's).
    void PressScreenKey(uint8_t code, bool down);
    // The host's queue overflowed: the core reads the keyboard again.
    void LoseEvents() { Sink().HostLostEvents(); }
    void SetWantsFrames(WantsFrames wants);
    void SetRefreshRate(int32_t hertz) { Sink().HostRefreshRate(hertz); }
    void Expose() { Sink().HostExposed(); }
    // Off: the window never rests, as a window before rests did.
    void SetRests(bool allowed) { AllowRests(allowed); }
    // While set, ShowFrame fails with "the frame was refused".
    void SetRefuseFrames(bool refuse);
    // While set, the screen cannot be covered: full screen is refused.
    void SetRefuseFullScreen(bool refuse) { driver_.SetRefuseFullScreen(refuse); }
    // The host puts the window in full screen or takes it out by itself (a
    // window manager's own key), and says so.
    void HostSetsFullScreen(bool on) {
        driver_.SetCoversScreen(on);
        Sink().HostFullScreen(on);
    }

    // What happened to it.
    bool Shown() const { return shown_; }
    // The picture put so far (pitch = width; empty before the first frame),
    // and whether the last frame put was whole or what was put of it.
    const std::vector<uint32_t>& LastFrame() const { return driver_.LastFrame(); }
    int32_t LastWidth() const { return driver_.LastWidth(); }
    int32_t LastHeight() const { return driver_.LastHeight(); }
    bool LastWhole() const { return driver_.LastWhole(); }
    // Pixels copied into the kept picture by every put so far.
    int64_t PixelsPut() const { return driver_.PixelsPut(); }
    const std::vector<FrameRect>& LastChanged() const { return driver_.LastChanged(); }
    int32_t IconWidth() const { return driver_.IconWidth(); }
    // Whether the window covers its (imagined) screen.
    bool CoversScreen() const { return driver_.CoversScreen(); }
    // Whether the test's keyboard holds `code` down now.
    bool Holds(uint8_t code) const { return driver_.Holds(code); }
    // The rests that found nothing set up to end them.
    int64_t EmptyRests() const { return driver_.EmptyRests(); }

  private:
    using Kind = NullDriver::Kind;
    void Queue(Kind kind, KeyEvent key, int32_t slot = 0, float x = 0);

    Clock& clock_;
    NullDriver driver_;
    bool shown_ = false;
};

} // namespace platform
