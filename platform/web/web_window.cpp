#include "platform/web/web_window.h"

#include <array>
#include <chrono>
#include <cmath>

#include "platform/web/page_calls.h"
#include "platform/web/task_time.h"
#include "platform/web/web_clock.h"

namespace platform {

namespace {

constexpr int32_t kKeyUp = 0;
constexpr int32_t kKeyDown = 1;
constexpr int32_t kFocusLost = 2;
constexpr int32_t kCloseRequest = 3;
constexpr int32_t kPadButtonDown = 4;
constexpr int32_t kPadButtonUp = 5;
constexpr int32_t kPadStick = 6;
constexpr int32_t kPadGone = 7;
constexpr int32_t kFocusGained = 8;
constexpr int32_t kControlUp = 9;
constexpr int32_t kControlDown = 10;
constexpr int32_t kEventsPerTake = 32;
// The browser rounds event.timeStamp and performance.now(), to a
// millisecond at the coarsest (Firefox's).
constexpr std::chrono::milliseconds kStampGrain{1};

// An X8R8G8B8 pixel as the canvas's R, G, B, A bytes (opaque), read as one
// little-endian word.
uint32_t CanvasPixel(uint32_t xrgb) {
    return 0xFF000000u | ((xrgb & 0xFFu) << 16) | (xrgb & 0xFF00u) | ((xrgb >> 16) & 0xFFu);
}

} // namespace

// Attaches to the page's canvas, or says why it could not.
std::unique_ptr<WebWindow> WebWindow::Create(Clock& clock, std::string& error) {
    std::unique_ptr<WebWindow> window(new WebWindow(clock));
    if (!window->driver_.Open()) {
        error = "the page has no 640 x 480 canvas with a 2D context, or lacks its scripts "
                "(page.js, keyboard.js, touch.js)";
        return nullptr;
    }
    return window;
}

WebDriver::WebDriver(HostSink& sink, Clock& clock)
    : sink_(sink), clock_(clock),
      rgba_(static_cast<size_t>(Window::kClientWidth) * static_cast<size_t>(Window::kClientHeight),
            0xFF000000u) {}

bool WebDriver::Open() {
    return stickgame_web_open(rgba_.data(), Window::kClientWidth, Window::kClientHeight) != 0;
}

// Makes the canvas visible and gives it the keyboard.
void WebWindow::Show() {
    stickgame_web_show();
}

// The page's icon.
HostPut WebDriver::PutIcon(const uint32_t* argb, int32_t width, int32_t height) {
    if (stickgame_web_set_icon(argb, width, height) == 0) {
        return HostRefusal{WindowProblem::kHostRefused,
                           "SetIcon: the page has no icon link to set"};
    }
    return std::nullopt;
}

// Feeds the core what the page queued, and keeps the refresh grid in step
// with the page's animation frames.
void WebDriver::TakeHostEvents() {
    std::array<WebPageEvent, kEventsPerTake> taken{};
    for (;;) {
        const int count = stickgame_web_take_events(taken.data(), kEventsPerTake);
        for (int i = 0; i < count; ++i) {
            TakeEvent(taken[static_cast<size_t>(i)]);
        }
        if (count < kEventsPerTake) {
            break;
        }
    }
    FollowAnimationFrames();
}

// One of the page's facts, on the window's clock by its own stamp.
void WebDriver::TakeEvent(const WebPageEvent& event) {
    const Clock::TimePoint stamp =
        TimeOfClockStamp(WebClock::FromMilliseconds(event.time), clock_.Now(), kStampGrain);
    const auto code = static_cast<uint8_t>(event.code);
    switch (event.kind) {
    case kKeyDown:
    case kKeyUp:
        keyboard_[code] = event.kind == kKeyDown;
        sink_.HoldKey(code, event.kind == kKeyDown, stamp);
        break;
    case kControlDown:
    case kControlUp:
        sink_.HoldScreenKey(code, event.kind == kControlDown, stamp);
        break;
    case kFocusLost:
        keyboard_.reset();
        sink_.HoldFocusLoss(stamp);
        break;
    case kFocusGained:
        sink_.HostFocusGained();
        break;
    case kCloseRequest:
        sink_.HostCloseRequest();
        break;
    default:
        TakeControllerEvent(event, stamp);
        break;
    }
}

// A game controller's button, stick or unplugging, as page_queue.js packs them.
void WebDriver::TakeControllerEvent(const WebPageEvent& event, Clock::TimePoint stamp) {
    switch (event.kind) {
    case kPadButtonDown:
    case kPadButtonUp: {
        const int32_t button = event.code % 8;
        if (button <= static_cast<int32_t>(ControllerKeys::Button::kSouth)) {
            sink_.HostControllerButton(event.code / 8, static_cast<ControllerKeys::Button>(button),
                                       event.kind == kPadButtonDown, stamp);
        }
        break;
    }
    case kPadStick:
        sink_.HostControllerStick(event.code / 65536,
                                  static_cast<float>(event.code % 65536 - 32768) / 32767.0f, stamp);
        break;
    case kPadGone:
        sink_.HostControllerGone(event.code, stamp);
        break;
    default:
        break;
    }
}

// The display's rate and the phase of its next frame, as the page timed them:
// read once a task, the only times they change (and the task's clock stands
// still).
void WebDriver::FollowAnimationFrames() {
    if (framesFollowedIn_ == task_time::Task()) {
        return;
    }
    framesFollowedIn_ = task_time::Task();
    const double interval = stickgame_web_frame_interval_ms();
    const double next = stickgame_web_next_frame_ms(WebClock::ToMilliseconds(clock_.Now()));
    if (interval <= 0 || next < 0) {
        return; // no animation frame timed yet
    }
    const auto rate = static_cast<int32_t>(std::lround(1000.0 / interval));
    if (rate != refreshRate_ && rate > 0) {
        refreshRate_ = rate;
        sink_.HostRefreshRate(rate);
    }
    sink_.HostRefreshAt(WebClock::FromMilliseconds(next - kFrameLeadMs));
}

// A timed wait yields to the page until its end (the page's clock sleeps so),
// or, when it ends at the display's next refresh, until its animation frame;
// a rest, until the page queues an event.
WaitEnd WebDriver::WaitForHost(const HostWait& wait) {
    if (IsNextFrame(wait)) {
        stickgame_web_wait_frame(std::chrono::duration<double, std::milli>(wait.left).count());
        task_time::Forget();
        return WaitEnd::kWoken;
    }
    if (wait.until.has_value()) {
        clock_.SleepUntil(*wait.until);
        return WaitEnd::kWoken;
    }
    stickgame_web_wait_event();
    task_time::Forget();
    TakeHostEvents();
    return WaitEnd::kWoken;
}

// Whether a wait waits for the display: no frame is wanted before it ends,
// and it ends when the next one is, with the page's frames timed.
bool WebDriver::IsNextFrame(const HostWait& wait) const {
    return refreshRate_ > 0 && wait.until.has_value() && wait.nextFrame.has_value() &&
           *wait.until >= *wait.nextFrame;
}

// The keys the page's keyboard said are down, by every event read.
void WebDriver::ReadHostKeys(HostKeys& down) {
    down = keyboard_;
}

// Converts the rectangles handed on into the picture and has the page put them.
HostPut WebDriver::PutFrame(const FrameView& frame, const FramePut& put) {
    if (frame.width != Window::kClientWidth || frame.height != Window::kClientHeight) {
        return HostRefusal{WindowProblem::kBadFrame,
                           "ShowFrame: bad frame " + std::to_string(frame.width) + " x " +
                               std::to_string(frame.height) + " for the 640 x 480 canvas"};
    }
    std::array<int32_t, 4 * FramePut::kMaxRects> corners{};
    size_t at = 0;
    for (const FrameRect& rect : put.Rects()) {
        Stage(frame, rect);
        for (const int32_t corner : {rect.x1, rect.y1, rect.x2, rect.y2}) {
            corners[at++] = corner;
        }
    }
    if (put.count > 0) {
        stickgame_web_put(corners.data(), put.count);
    }
    return std::nullopt;
}

// Converts one rectangle (clamped to the frame) into the canvas picture.
void WebDriver::Stage(const FrameView& frame, const FrameRect& rect) {
    for (int32_t y = rect.y1; y < rect.y2; ++y) {
        const uint32_t* from = frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch;
        uint32_t* to = rgba_.data() + static_cast<ptrdiff_t>(y) * frame.width;
        for (int32_t x = rect.x1; x < rect.x2; ++x) {
            to[x] = CanvasPixel(from[x]);
        }
    }
}

} // namespace platform
