#include "platform/system/frame_schedule.h"

#include <algorithm>

namespace platform {

namespace {

// A frame more than a refresh late restarts the refresh grid.
constexpr int32_t kLateRefreshesBeforeRestart = 1;

bool Empty(const FrameRect& rect) {
    return rect.x1 >= rect.x2 || rect.y1 >= rect.y2;
}

// The smallest rectangle holding both (an empty one holds nothing).
FrameRect Union(const FrameRect& a, const FrameRect& b) {
    if (Empty(a)) {
        return b;
    }
    if (Empty(b)) {
        return a;
    }
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// `rect` cut to the frame.
FrameRect Clamp(const FrameRect& rect, const FrameView& frame) {
    return {std::clamp(rect.x1, 0, frame.width), std::clamp(rect.y1, 0, frame.height),
            std::clamp(rect.x2, 0, frame.width), std::clamp(rect.y2, 0, frame.height)};
}

} // namespace

FrameSchedule::FrameSchedule(int32_t refreshRate)
    : refreshes_(refreshRate, kLateRefreshesBeforeRestart) {}

void FrameSchedule::Align(TimePoint nextRefresh) {
    refreshes_.Align(nextRefresh);
}

// An expose, or a refresh that has come; always under kEveryFrame.
bool FrameSchedule::Wants(TimePoint now) const {
    switch (policy_) {
    case Policy::kEveryFrame:
        return true;
    case Policy::kNoFrames:
        return false;
    case Policy::kAtRefreshRate:
        break;
    }
    return redraw_ || refreshes_.Due(now);
}

Clock::TimePoint FrameSchedule::Next(TimePoint now) const {
    if (policy_ != Policy::kAtRefreshRate || Wants(now)) {
        return now;
    }
    return refreshes_.NextDeadline();
}

// Puts the frame when wanted (every frame offered unless one per refresh is
// the rule), else keeps what it changed.
bool FrameSchedule::Offer(const FrameView& frame, TimePoint now, FramePut& put) {
    const bool due = refreshes_.Due(now);
    if (due) {
        refreshes_.Take(now);
    }
    if (policy_ == Policy::kAtRefreshRate && !due && !redraw_) {
        Keep(frame);
        return false;
    }
    Fill(frame, put);
    Forget();
    return true;
}

// Adds a skipped frame's changes to what the next frame put carries.
void FrameSchedule::Keep(const FrameView& frame) {
    keptWhole_ = keptWhole_ || frame.whole;
    for (const FrameRect& rect : frame.changed) {
        if (Empty(rect)) {
            continue;
        }
        if (keptOverflow_) {
            kept_[0] = Union(kept_[0], rect);
        } else if (keptCount_ < FramePut::kMaxRects) {
            kept_[static_cast<size_t>(keptCount_++)] = rect;
        } else {
            for (int32_t i = 1; i < keptCount_; ++i) {
                kept_[0] = Union(kept_[0], kept_[static_cast<size_t>(i)]);
            }
            kept_[0] = Union(kept_[0], rect);
            keptCount_ = 1;
            keptOverflow_ = true;
        }
    }
}

// The rectangles of this frame and the skipped ones, clamped, or the whole.
void FrameSchedule::Fill(const FrameView& frame, FramePut& put) const {
    put.whole = frame.whole || redraw_ || keptWhole_;
    put.count = 0;
    if (put.whole) {
        put.rects[0] = FrameRect{0, 0, frame.width, frame.height};
        put.count = 1;
        return;
    }
    FrameRect all{};
    bool fits = true;
    auto add = [&](const FrameRect& raw) {
        const FrameRect rect = Clamp(raw, frame);
        if (Empty(rect)) {
            return;
        }
        all = Union(all, rect);
        if (put.count < FramePut::kMaxRects) {
            put.rects[static_cast<size_t>(put.count++)] = rect;
        } else {
            fits = false;
        }
    };
    for (int32_t i = 0; i < keptCount_; ++i) {
        add(kept_[static_cast<size_t>(i)]);
    }
    for (const FrameRect& rect : frame.changed) {
        add(rect);
    }
    if (!fits) {
        put.rects[0] = all;
        put.count = 1;
    }
}

void FrameSchedule::Forget() {
    redraw_ = false;
    keptWhole_ = false;
    keptCount_ = 0;
    keptOverflow_ = false;
}

} // namespace platform
