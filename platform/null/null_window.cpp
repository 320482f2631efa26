#include "platform/null/null_window.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kMaxChangedKept = FramePut::kMaxRects;

} // namespace

NullWindow::NullWindow(Clock& clock) : WindowCore(clock) {
    lastChanged_.reserve(kMaxChangedKept);
}

void NullWindow::Queue(const Queued& event) {
    if (queued_ == kMaxQueuedEvents) {
        queued_ = 0;
        LoseEvents();
        return;
    }
    queue_[static_cast<size_t>(queued_++)] = event;
}

void NullWindow::PressKey(uint8_t code, bool down) {
    PressKeyAt(code, down, Time().Now());
}

// The test's keyboard changes at once; the core hears of it at the pump.
void NullWindow::PressKeyAt(uint8_t code, bool down, Clock::TimePoint time) {
    keyboard_[code] = down;
    Queue({Kind::kKey, KeyEvent{code, down, time}});
}

void NullWindow::LoseFocus() {
    LoseFocusAt(Time().Now());
}

void NullWindow::LoseFocusAt(Clock::TimePoint time) {
    keyboard_.reset();
    Queue({Kind::kFocusLost, KeyEvent{0, false, time}});
}

void NullWindow::GainFocus() {
    Queue({Kind::kFocusGained, KeyEvent{0, false, Time().Now()}});
}

void NullWindow::RequestClose() {
    Queue({Kind::kClose, KeyEvent{0, false, Time().Now()}});
}

void NullWindow::ControllerButton(int32_t slot, ControllerKeys::Button button, bool down) {
    Queue({Kind::kButton, KeyEvent{static_cast<uint8_t>(button), down, Time().Now()}, slot});
}

void NullWindow::ControllerStick(int32_t slot, float x) {
    Queue({Kind::kStick, KeyEvent{0, false, Time().Now()}, slot, x});
}

void NullWindow::UnplugController(int32_t slot) {
    Queue({Kind::kUnplug, KeyEvent{0, false, Time().Now()}, slot});
}

void NullWindow::LoseEvents() {
    HostLostEvents();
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
    refuseFrames_ = refuse;
    if (refuse) {
        HostFailed("ShowFrame: the frame was refused");
    }
}

// Hands the core what the test queued, in order.
void NullWindow::TakeHostEvents() {
    const int32_t count = queued_;
    queued_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Queued& event = queue_[static_cast<size_t>(i)];
        switch (event.kind) {
        case Kind::kKey:
            HoldKey(event.key.code, event.key.down, event.key.time);
            break;
        case Kind::kFocusLost:
            HoldFocusLoss(event.key.time);
            break;
        case Kind::kFocusGained:
            HostFocusGained();
            break;
        case Kind::kClose:
            HostCloseRequest();
            break;
        case Kind::kButton:
            HostControllerButton(event.slot, static_cast<ControllerKeys::Button>(event.key.code),
                                 event.key.down, event.key.time);
            break;
        case Kind::kStick:
            HostControllerStick(event.slot, event.x, event.key.time);
            break;
        case Kind::kUnplug:
            HostControllerGone(event.slot, event.key.time);
            break;
        }
    }
}

// Nothing arrives while the test is not running: a timed wait sleeps on the
// clock; a rest takes what the test set up, or ends when it set up nothing.
bool NullWindow::WaitForHost(std::optional<Clock::TimePoint> deadline) {
    if (deadline.has_value()) {
        Time().SleepUntil(*deadline);
        return true;
    }
    if (queued_ == 0) {
        ++emptyRests_;
        return false;
    }
    TakeHostEvents();
    return true;
}

bool NullWindow::PutIcon(const uint32_t* /*argb*/, int32_t width, int32_t /*height*/) {
    iconWidth_ = width;
    return true;
}

// Covers the screen or goes back, unless the test refuses it, as a host that
// cannot would, and says so on stderr.
bool NullWindow::PutFullScreen(bool on) {
    if (refuseFullScreen_) {
        std::fprintf(stderr, "stickgame: the window cannot go to full screen here\n");
        return false;
    }
    coversScreen_ = on;
    return true;
}

// Keeps what was put: the whole picture, or the rectangles handed on.
bool NullWindow::PutFrame(const FrameView& frame, const FramePut& put) {
    if (refuseFrames_) {
        return Fail("ShowFrame: the frame was refused");
    }
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    lastWhole_ = put.whole || lastFrame_.size() != count || frame.width != lastWidth_;
    lastChanged_.clear();
    if (lastWhole_) {
        lastFrame_.assign(count, 0); // within capacity once the size is known
        lastWidth_ = frame.width;
        lastHeight_ = frame.height;
        Copy(frame, FrameRect{0, 0, frame.width, frame.height});
        return true;
    }
    for (const FrameRect& rect : put.Rects()) {
        lastChanged_.push_back(rect);
        Copy(frame, rect);
    }
    return true;
}

// Copies one rectangle (already clamped to the frame) into the kept picture.
void NullWindow::Copy(const FrameView& frame, const FrameRect& rect) {
    pixelsPut_ += static_cast<int64_t>(rect.x2 - rect.x1) * (rect.y2 - rect.y1);
    for (int32_t row = rect.y1; row < rect.y2; ++row) {
        std::memcpy(&lastFrame_[static_cast<size_t>(row) * static_cast<size_t>(frame.width) +
                                static_cast<size_t>(rect.x1)],
                    frame.pixels + static_cast<ptrdiff_t>(row) * frame.pitch + rect.x1,
                    static_cast<size_t>(rect.x2 - rect.x1) * sizeof(uint32_t));
    }
}

} // namespace platform
