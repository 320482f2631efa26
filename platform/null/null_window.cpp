#include "platform/null/null_window.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kMaxChangedKept = FramePut::kMaxRects;

} // namespace

NullDriver::NullDriver(HostSink& sink) : sink_(sink) {
    lastChanged_.reserve(kMaxChangedKept);
}

void NullDriver::Queue(const Queued& event) {
    if (queued_ == kMaxQueuedEvents) {
        queued_ = 0;
        sink_.HostLostEvents();
        return;
    }
    queue_[static_cast<size_t>(queued_++)] = event;
}

NullWindow::NullWindow(Clock& clock) : WindowCore(clock, driver_), clock_(clock), driver_(Sink()) {}

void NullWindow::Queue(Kind kind, KeyEvent key, int32_t slot, float x) {
    driver_.Queue(NullDriver::Queued{kind, key, slot, x});
}

void NullWindow::PressKey(uint8_t code, bool down) {
    PressKeyAt(code, down, clock_.Now());
}

// The test's keyboard changes at once; the core hears of it at the pump.
void NullWindow::PressKeyAt(uint8_t code, bool down, Clock::TimePoint time) {
    driver_.SetKey(code, down);
    Queue(Kind::kKey, KeyEvent{code, down, time});
}

void NullWindow::LoseFocus() {
    LoseFocusAt(clock_.Now());
}

void NullWindow::LoseFocusAt(Clock::TimePoint time) {
    driver_.ReleaseKeys();
    Queue(Kind::kFocusLost, KeyEvent{0, false, time});
}

void NullWindow::GainFocus() {
    Queue(Kind::kFocusGained, KeyEvent{0, false, clock_.Now()});
}

void NullWindow::RequestClose() {
    Queue(Kind::kClose, KeyEvent{0, false, clock_.Now()});
}

void NullWindow::ControllerButton(int32_t slot, ControllerKeys::Button button, bool down) {
    Queue(Kind::kButton, KeyEvent{static_cast<uint8_t>(button), down, clock_.Now()}, slot);
}

void NullWindow::ControllerStick(int32_t slot, float x) {
    Queue(Kind::kStick, KeyEvent{0, false, clock_.Now()}, slot, x);
}

void NullWindow::UnplugController(int32_t slot) {
    Queue(Kind::kUnplug, KeyEvent{0, false, clock_.Now()}, slot);
}

void NullWindow::PressScreenKey(uint8_t code, bool down) {
    Queue(Kind::kScreenKey, KeyEvent{code, down, clock_.Now()});
}

void NullWindow::SetWantsFrames(WantsFrames wants) {
    switch (wants) {
    case WantsFrames::kAtRefreshRate:
        SetFramePolicy(FrameSchedule::Policy::kAtRefreshRate);
        break;
    case WantsFrames::kEveryFrame:
        SetFramePolicy(FrameSchedule::Policy::kEveryFrame);
        break;
    case WantsFrames::kNoFrames:
        SetFramePolicy(FrameSchedule::Policy::kNoFrames);
        break;
    }
}

// A refusing window fails the next frame at once, and every one after.
void NullWindow::SetRefuseFrames(bool refuse) {
    driver_.SetRefuseFrames(refuse);
    if (refuse) {
        Sink().HostFailed("ShowFrame: the frame was refused");
    }
}

// Hands the core what the test queued, in order.
void NullDriver::TakeHostEvents() {
    const int32_t count = queued_;
    queued_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Queued& event = queue_[static_cast<size_t>(i)];
        switch (event.kind) {
        case Kind::kKey:
            sink_.HoldKey(event.key.code, event.key.down, event.key.time);
            break;
        case Kind::kScreenKey:
            sink_.HoldScreenKey(event.key.code, event.key.down, event.key.time);
            break;
        case Kind::kFocusLost:
            sink_.HoldFocusLoss(event.key.time);
            break;
        case Kind::kFocusGained:
            sink_.HostFocusGained();
            break;
        case Kind::kClose:
            sink_.HostCloseRequest();
            break;
        case Kind::kButton:
            sink_.HostControllerButton(event.slot,
                                       static_cast<ControllerKeys::Button>(event.key.code),
                                       event.key.down, event.key.time);
            break;
        case Kind::kStick:
            sink_.HostControllerStick(event.slot, event.x, event.key.time);
            break;
        case Kind::kUnplug:
            sink_.HostControllerGone(event.slot, event.key.time);
            break;
        }
    }
}

// Nothing arrives while the test is not running: a timed wait has nothing
// to wait for (the core sleeps on the clock); a rest takes what the test set
// up, or ends when it set up nothing.
WaitEnd NullDriver::WaitForHost(const HostWait& wait) {
    if (wait.until.has_value()) {
        return WaitEnd::kNothingComes;
    }
    if (queued_ == 0) {
        ++emptyRests_;
        return WaitEnd::kNothingComes;
    }
    TakeHostEvents();
    return WaitEnd::kWoken;
}

HostPut NullDriver::PutIcon(const uint32_t* /*argb*/, int32_t width, int32_t /*height*/) {
    iconWidth_ = width;
    return std::nullopt;
}

// Covers the screen or goes back, unless the test refuses it, as a host that
// cannot would, and says so on stderr.
bool NullDriver::PutFullScreen(bool on) {
    if (refuseFullScreen_) {
        std::fprintf(stderr, "stickgame: the window cannot go to full screen here\n");
        return false;
    }
    coversScreen_ = on;
    return true;
}

// Keeps what was put: the whole picture, or the rectangles handed on.
HostPut NullDriver::PutFrame(const FrameView& frame, const FramePut& put) {
    if (refuseFrames_) {
        return HostRefusal{WindowProblem::kHostRefused, "ShowFrame: the frame was refused"};
    }
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    lastWhole_ = put.whole || lastFrame_.size() != count || frame.width != lastWidth_;
    lastChanged_.clear();
    if (lastWhole_) {
        lastFrame_.assign(count, 0); // within capacity once the size is known
        lastWidth_ = frame.width;
        lastHeight_ = frame.height;
        Copy(frame, FrameRect{0, 0, frame.width, frame.height});
        return std::nullopt;
    }
    for (const FrameRect& rect : put.Rects()) {
        lastChanged_.push_back(rect);
        Copy(frame, rect);
    }
    return std::nullopt;
}

// Copies one rectangle (already clamped to the frame) into the kept picture.
void NullDriver::Copy(const FrameView& frame, const FrameRect& rect) {
    pixelsPut_ += static_cast<int64_t>(rect.x2 - rect.x1) * (rect.y2 - rect.y1);
    for (int32_t row = rect.y1; row < rect.y2; ++row) {
        std::memcpy(&lastFrame_[static_cast<size_t>(row) * static_cast<size_t>(frame.width) +
                                static_cast<size_t>(rect.x1)],
                    frame.pixels + static_cast<ptrdiff_t>(row) * frame.pitch + rect.x1,
                    static_cast<size_t>(rect.x2 - rect.x1) * sizeof(uint32_t));
    }
}

} // namespace platform
