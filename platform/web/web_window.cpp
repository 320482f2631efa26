#include "platform/web/web_window.h"

#include <algorithm>

#include "platform/web/page_calls.h"
#include "platform/web/web_clock.h"

namespace platform {

namespace {

constexpr int32_t kKeyUp = 0;
constexpr int32_t kKeyDown = 1;
constexpr int32_t kFocusLost = 2;
constexpr int32_t kCloseRequest = 3;
constexpr int32_t kEventsPerTake = 32;

// An X8R8G8B8 pixel as the canvas's R, G, B, A bytes (opaque), read as one
// little-endian word.
uint32_t CanvasPixel(uint32_t xrgb) {
    return 0xFF000000u | ((xrgb & 0xFFu) << 16) | (xrgb & 0xFF00u) | ((xrgb >> 16) & 0xFFu);
}

} // namespace

// Attaches to the page's canvas, or says why it could not.
std::unique_ptr<WebWindow> WebWindow::Create(Clock& clock, std::string& error) {
    std::unique_ptr<WebWindow> window(new WebWindow(clock));
    if (stickgame_web_open(window->rgba_.data(), kClientWidth, kClientHeight) == 0) {
        error = "the page has no 640 x 480 canvas with a 2D context, or lacks its scripts "
                "(page.js, keyboard.js)";
        return nullptr;
    }
    return window;
}

WebWindow::WebWindow(Clock& clock)
    : clock_(clock),
      rgba_(static_cast<size_t>(kClientWidth) * static_cast<size_t>(kClientHeight), 0xFF000000u) {}

// Makes the canvas visible and gives it the keyboard.
void WebWindow::Show() {
    stickgame_web_show();
}

// The page's icon.
bool WebWindow::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
    const std::string problem = IconProblem(argb, width, height);
    if (!problem.empty()) {
        return Fail(problem);
    }
    if (stickgame_web_set_icon(argb, width, height) == 0) {
        return Fail("SetIcon: the page has no icon link to set");
    }
    return true;
}

void WebWindow::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

// Takes the page's events, then hands on those of the game time reached.
void WebWindow::PumpMessages() {
    TakePageEvents();
    int32_t done = 0;
    while (done < heldCount_ && (!timed_ || held_[static_cast<size_t>(done)].time <= gameTime_)) {
        Deliver(held_[static_cast<size_t>(done)]);
        ++done;
    }
    std::copy(held_.begin() + done, held_.begin() + heldCount_, held_.begin());
    heldCount_ -= done;
}

// Moves what the page queued into the held events, as far as they fit.
void WebWindow::TakePageEvents() {
    std::array<WebPageEvent, kEventsPerTake> taken{};
    while (heldCount_ + kEventsPerTake <= kMaxHeldEvents) {
        const int count = stickgame_web_take_events(taken.data(), kEventsPerTake);
        for (int i = 0; i < count; ++i) {
            const WebPageEvent& event = taken[static_cast<size_t>(i)];
            held_[static_cast<size_t>(heldCount_++)] =
                Held{event.kind, static_cast<uint8_t>(event.code),
                     WebClock::FromMilliseconds(event.time)};
        }
        if (count < kEventsPerTake) {
            return;
        }
    }
}

// One event to the listeners, or the close request.
void WebWindow::Deliver(const Held& event) {
    if (event.kind == kCloseRequest) {
        Close();
        return;
    }
    if (!open_) {
        return;
    }
    if (event.kind == kFocusLost) {
        listeners_.FocusLost(event.time);
    } else if (event.code != 0 && (event.kind == kKeyDown || event.kind == kKeyUp)) {
        listeners_.KeyChanged(KeyEvent{event.code, event.kind == kKeyDown, event.time});
    }
}

// Runs the close handler once; the window is closed from then on.
void WebWindow::Close() {
    if (!open_ || closing_) {
        return;
    }
    closing_ = true;
    if (closeHandler_) {
        closeHandler_();
    }
    open_ = false;
}

bool WebWindow::AddKeyListener(KeyListener* listener) {
    return listeners_.Add(listener);
}

void WebWindow::RemoveKeyListener(KeyListener* listener) {
    listeners_.Remove(listener);
}

// Shortly before the page's next animation frame.
Clock::TimePoint WebWindow::NextFrameTime() const {
    return WebClock::FromMilliseconds(stickgame_web_next_frame_ms() - kFrameLeadMs);
}

// The frame for the coming animation frame, when none is staged for it yet;
// always when closed, so that ShowFrame reports it.
bool WebWindow::WantsFrame() const {
    return !open_ || clock_.Now() >= NextFrameTime();
}

void WebWindow::WaitUntil(Clock::TimePoint deadline) {
    clock_.SleepUntil(deadline);
}

void WebWindow::SetGameTime(Clock::TimePoint time) {
    timed_ = true;
    gameTime_ = time;
}

// Stages the changed part of the frame for the next animation frame.
bool WebWindow::ShowFrame(const FrameView& frame) {
    if (frame.pixels == nullptr || frame.width != kClientWidth || frame.height != kClientHeight ||
        frame.pitch < frame.width) {
        return Fail("ShowFrame: bad frame " + std::to_string(frame.width) + " x " +
                    std::to_string(frame.height) + ", pitch " + std::to_string(frame.pitch) +
                    " for the 640 x 480 canvas");
    }
    if (!open_) {
        return Fail("ShowFrame: the window is closed");
    }
    if (frame.whole) {
        Stage(frame, FrameRect{0, 0, frame.width, frame.height});
    } else {
        for (const FrameRect& rect : frame.changed) {
            Stage(frame, rect);
        }
    }
    if (!frame.whole && frame.changed.empty()) {
        stickgame_web_frame_changed(0, 0, 0, 0); // the same picture: staged, nothing to put
    }
    return true;
}

// Converts one rectangle (clamped to the frame) into the canvas picture.
void WebWindow::Stage(const FrameView& frame, const FrameRect& rect) {
    const int32_t x1 = std::clamp(rect.x1, 0, frame.width);
    const int32_t x2 = std::clamp(rect.x2, 0, frame.width);
    const int32_t y1 = std::clamp(rect.y1, 0, frame.height);
    const int32_t y2 = std::clamp(rect.y2, 0, frame.height);
    for (int32_t y = y1; y < y2; ++y) {
        const uint32_t* from = frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch;
        uint32_t* to = rgba_.data() + static_cast<ptrdiff_t>(y) * frame.width;
        for (int32_t x = x1; x < x2; ++x) {
            to[x] = CanvasPixel(from[x]);
        }
    }
    stickgame_web_frame_changed(x1, y1, x2, y2);
}

bool WebWindow::Fail(const std::string& what) {
    lastError_ = what;
    return false;
}

} // namespace platform
