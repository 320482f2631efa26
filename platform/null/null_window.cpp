#include "platform/null/null_window.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int32_t kDefaultRefreshRate = 60;
constexpr int32_t kLateRefreshesBeforeRestart = 1;
constexpr size_t kMaxChangedKept = 64;

} // namespace

NullWindow::NullWindow(Clock& clock)
    : clock_(clock), refreshes_(kDefaultRefreshRate, kLateRefreshesBeforeRestart) {
    lastChanged_.reserve(kMaxChangedKept);
}

// Checks the icon as a real window would, and keeps its width.
bool NullWindow::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
    const std::string problem = IconProblem(argb, width, height);
    if (!problem.empty()) {
        return Fail(problem);
    }
    iconWidth_ = width;
    return true;
}

void NullWindow::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

// Hands on the queued events that are due, in order; keys and focus losses
// stamped after the game time wait, and so does every such event after them.
void NullWindow::PumpMessages() {
    const int32_t count = queued_;
    queued_ = 0;
    bool holding = false;
    for (int32_t i = 0; i < count; ++i) {
        const Event event = queue_[static_cast<size_t>(i)];
        holding = holding || (event.kind != EventKind::kClose && !Due(event));
        if (holding && event.kind != EventKind::kClose) {
            queue_[static_cast<size_t>(queued_++)] = event;
        } else {
            Deliver(event);
        }
    }
}

// Whether the game time has reached the event's stamp.
bool NullWindow::Due(const Event& event) const {
    return !gameTimeSet_ || event.key.time <= gameTime_;
}

// One event: keys and focus loss while open; a close request once.
void NullWindow::Deliver(const Event& event) {
    switch (event.kind) {
    case EventKind::kKey:
        if (open_) {
            listeners_.KeyChanged(event.key);
        }
        break;
    case EventKind::kFocusLost:
        if (open_) {
            listeners_.FocusLost(event.key.time);
        }
        break;
    case EventKind::kClose:
        if (open_ && !closing_) {
            closing_ = true;
            if (closeHandler_) {
                closeHandler_();
            }
            open_ = false;
        }
        break;
    }
}

bool NullWindow::Queue(const Event& event) {
    if (queued_ >= kMaxQueuedEvents) {
        return false;
    }
    queue_[static_cast<size_t>(queued_++)] = event;
    return true;
}

bool NullWindow::PressKey(uint8_t code, bool down) {
    return PressKeyAt(code, down, clock_.Now());
}

bool NullWindow::PressKeyAt(uint8_t code, bool down, Clock::TimePoint time) {
    return Queue({EventKind::kKey, KeyEvent{code, down, time}});
}

bool NullWindow::LoseFocus() {
    return Queue({EventKind::kFocusLost, KeyEvent{0, false, clock_.Now()}});
}

bool NullWindow::RequestClose() {
    return Queue({EventKind::kClose, KeyEvent{0, false, clock_.Now()}});
}

bool NullWindow::AddKeyListener(KeyListener* listener) {
    return listeners_.Add(listener);
}

void NullWindow::RemoveKeyListener(KeyListener* listener) {
    listeners_.Remove(listener);
}

// As the setting says; a closed or refusing window wants the frame so that
// ShowFrame reports its failure.
bool NullWindow::WantsFrame() const {
    if (!open_ || refuseFrames_) {
        return true;
    }
    switch (wants_) {
    case WantsFrames::kEveryFrame:
        return true;
    case WantsFrames::kNoFrames:
        return false;
    case WantsFrames::kAtRefreshRate:
        break;
    }
    return refreshes_.Due(clock_.Now());
}

// Now when a frame is wanted now, else the next refresh.
Clock::TimePoint NullWindow::NextFrameTime() const {
    const Clock::TimePoint now = clock_.Now();
    if (wants_ == WantsFrames::kAtRefreshRate && open_ && !refuseFrames_ && !refreshes_.Due(now)) {
        return refreshes_.NextDeadline();
    }
    return now;
}

// Sleeps on the clock: nothing arrives while the test is not running.
void NullWindow::WaitUntil(Clock::TimePoint deadline) {
    if (deadline > clock_.Now()) {
        clock_.SleepUntil(deadline);
    }
}

void NullWindow::SetGameTime(Clock::TimePoint time) {
    gameTimeSet_ = true;
    gameTime_ = time;
}

// Checks the frame as a real window would, then keeps it when it is shown.
bool NullWindow::ShowFrame(const FrameView& frame) {
    const std::string problem = FrameProblem(frame);
    if (!problem.empty()) {
        return Fail(problem);
    }
    if (!open_) {
        return Fail("ShowFrame: the window is closed");
    }
    if (refuseFrames_) {
        return Fail("ShowFrame: the frame was refused");
    }
    ++framesOffered_;
    const Clock::TimePoint now = clock_.Now();
    const bool due = refreshes_.Due(now);
    if (due) {
        refreshes_.Take(now);
    }
    if (wants_ == WantsFrames::kAtRefreshRate && !due) {
        skipped_ = true; // the next frame shown counts as all new
        return true;
    }
    ++framesShown_;
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    lastWhole_ = frame.whole || skipped_ || frame.changed.size() > kMaxChangedKept ||
                 lastFrame_.size() != count || frame.width != lastWidth_;
    skipped_ = false;
    lastChanged_.clear();
    if (lastWhole_) {
        lastFrame_.assign(count, 0); // within capacity once the size is known
        lastWidth_ = frame.width;
        lastHeight_ = frame.height;
        Copy(frame, FrameRect{0, 0, frame.width, frame.height});
        return true;
    }
    for (const FrameRect& rect : frame.changed) {
        lastChanged_.push_back(rect);
        Copy(frame, rect);
    }
    return true;
}

// Copies one rectangle of the frame (clamped to it) into the kept picture.
void NullWindow::Copy(const FrameView& frame, const FrameRect& rect) {
    const int32_t x1 = std::clamp(rect.x1, 0, frame.width);
    const int32_t x2 = std::clamp(rect.x2, 0, frame.width);
    const int32_t y1 = std::clamp(rect.y1, 0, frame.height);
    const int32_t y2 = std::clamp(rect.y2, 0, frame.height);
    for (int32_t row = y1; row < y2 && x1 < x2; ++row) {
        std::memcpy(&lastFrame_[static_cast<size_t>(row) * static_cast<size_t>(frame.width) +
                                static_cast<size_t>(x1)],
                    frame.pixels + static_cast<ptrdiff_t>(row) * frame.pitch + x1,
                    static_cast<size_t>(x2 - x1) * sizeof(uint32_t));
    }
}

bool NullWindow::Fail(const std::string& what) {
    lastError_ = what;
    return false;
}

} // namespace platform
