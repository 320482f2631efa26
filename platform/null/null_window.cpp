#include "platform/null/null_window.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int32_t kDefaultRefreshRate = 60;
constexpr int32_t kLateRefreshesBeforeRestart = 1;
constexpr int32_t kMaxFrameSide = 16384;
constexpr int32_t kMaxIconSide = 1024;
constexpr size_t kMaxChangedKept = 64;

} // namespace

NullWindow::NullWindow(Clock& clock)
    : clock_(clock), refreshes_(kDefaultRefreshRate, kLateRefreshesBeforeRestart) {
    lastChanged_.reserve(kMaxChangedKept);
}

// Checks the icon as a real window would, and keeps its width.
bool NullWindow::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
    if (argb == nullptr || width <= 0 || height <= 0 || width > kMaxIconSide ||
        height > kMaxIconSide) {
        return Fail("SetIcon: the icon must be 1 to 1024 pixels on each side, got " +
                    std::to_string(width) + " x " + std::to_string(height));
    }
    iconWidth_ = width;
    return true;
}

void NullWindow::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

// Hands every queued event to the listeners or the close handler, in order.
void NullWindow::PumpMessages() {
    const int32_t count = queued_;
    queued_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        Deliver(queue_[static_cast<size_t>(i)]);
    }
}

// One event: keys and focus loss while open; a close request once.
void NullWindow::Deliver(const Event& event) {
    switch (event.kind) {
    case EventKind::kKey:
        for (KeyListener* listener : listeners_) {
            if (listener != nullptr && open_) {
                listener->KeyChanged(event.key);
            }
        }
        break;
    case EventKind::kFocusLost:
        for (KeyListener* listener : listeners_) {
            if (listener != nullptr && open_) {
                listener->FocusLost(event.key.time);
            }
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
    return Queue({EventKind::kKey, KeyEvent{code, down, clock_.Now()}});
}

bool NullWindow::LoseFocus() {
    return Queue({EventKind::kFocusLost, KeyEvent{0, false, clock_.Now()}});
}

bool NullWindow::RequestClose() {
    return Queue({EventKind::kClose, KeyEvent{0, false, clock_.Now()}});
}

bool NullWindow::AddKeyListener(KeyListener* listener) {
    if (listener == nullptr) {
        return false;
    }
    for (KeyListener*& slot : listeners_) {
        if (slot == nullptr) {
            slot = listener;
            return true;
        }
    }
    return false;
}

void NullWindow::RemoveKeyListener(KeyListener* listener) {
    std::replace(listeners_.begin(), listeners_.end(), listener,
                 static_cast<KeyListener*>(nullptr));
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

// Checks the frame as a real window would, then keeps it when it is shown.
bool NullWindow::ShowFrame(const FrameView& frame) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
        frame.width > kMaxFrameSide || frame.height > kMaxFrameSide || frame.pitch < frame.width) {
        return Fail("ShowFrame: bad frame " + std::to_string(frame.width) + " x " +
                    std::to_string(frame.height) + ", pitch " + std::to_string(frame.pitch));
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
    if (lastFrame_.size() != count) {
        lastFrame_.assign(count, 0);
    }
    for (int32_t row = 0; row < frame.height; ++row) {
        std::memcpy(&lastFrame_[static_cast<size_t>(row) * static_cast<size_t>(frame.width)],
                    frame.pixels + static_cast<ptrdiff_t>(row) * frame.pitch,
                    static_cast<size_t>(frame.width) * sizeof(uint32_t));
    }
    lastWidth_ = frame.width;
    lastHeight_ = frame.height;
    lastWhole_ = frame.whole || skipped_ || frame.changed.size() > kMaxChangedKept;
    skipped_ = false;
    lastChanged_.clear();
    if (!lastWhole_) {
        lastChanged_.assign(frame.changed.begin(), frame.changed.end());
    }
    return true;
}

bool NullWindow::Fail(const std::string& what) {
    lastError_ = what;
    return false;
}

} // namespace platform
