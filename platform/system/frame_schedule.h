// When a window puts a frame on screen, and what of it: at most one frame per
// display refresh, on a FixedRateGrid at the display's rate. A frame offered
// between refreshes is skipped, and what it changed goes with the next frame
// put; an expose makes the next frame due at once and whole. The rectangles
// handed on are clamped to the frame, never empty, and at most kMaxRects
// (more go as their union). Every window's core keeps one; nothing here
// allocates or reads a clock.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/system/device_window.h"
#include "platform/system/fixed_rate_grid.h"

namespace platform {

// What a window puts of one frame: everything, or only these rectangles
// (none: the same picture again, nothing to send).
struct FramePut {
    static constexpr int32_t kMaxRects = 8;

    bool whole = false;
    std::array<FrameRect, kMaxRects> rects{};
    int32_t count = 0;

    std::span<const FrameRect> Rects() const {
        return std::span<const FrameRect>(rects.data(), static_cast<size_t>(count));
    }
};

class FrameSchedule {
  public:
    using TimePoint = Clock::TimePoint;

    // Which frames are wanted: one per refresh (every real window), or, for
    // tests on the null window, every frame offered or none.
    enum class Policy { kAtRefreshRate, kEveryFrame, kNoFrames };

    explicit FrameSchedule(int32_t refreshRate);

    // The display's rate changed (the window moved to another display).
    void SetRate(int32_t hertz) { refreshes_.SetRate(hertz); }

    // The time between two refreshes.
    std::chrono::nanoseconds Period() const {
        return std::chrono::nanoseconds(refreshes_.Period());
    }

    // The display says when it refreshes next: the grid moves to that phase.
    void Align(TimePoint nextRefresh);

    void SetPolicy(Policy policy) { policy_ = policy; }

    // After a rest that ended at `time`: the refreshes in between are passed
    // over in the display's phase, as if frames had been put all along.
    void SkipTo(TimePoint time) { refreshes_.SkipTo(time); }

    // An expose, a resize, a showing: the next frame is due now and whole.
    void RedrawAll() { redraw_ = true; }

    // Whether an expose waits for the next frame (only when frames are
    // wanted at the refresh rate).
    bool RedrawPending() const { return redraw_ && policy_ == Policy::kAtRefreshRate; }

    // Whether a frame offered at `now` would be put.
    bool Wants(TimePoint now) const;

    // When a frame is next wanted: `now` when now, else the next refresh.
    TimePoint Next(TimePoint now) const;

    // A frame offered at `now`: true with `put` filled in when it is put,
    // false when it is skipped (what it changed is kept for the next one).
    bool Offer(const FrameView& frame, TimePoint now, FramePut& put);

    // Whether the frames skipped since the last put changed anything.
    bool KeepsChanges() const { return keptWhole_ || keptCount_ > 0; }

  private:
    void Keep(const FrameView& frame);
    void Fill(const FrameView& frame, FramePut& put) const;
    void Forget();

    FixedRateGrid refreshes_;
    Policy policy_ = Policy::kAtRefreshRate;
    bool redraw_ = true;
    bool keptWhole_ = false;
    std::array<FrameRect, FramePut::kMaxRects> kept_{};
    int32_t keptCount_ = 0;
    bool keptOverflow_ = false; // kept_[0] is then the union of all
};

} // namespace platform
