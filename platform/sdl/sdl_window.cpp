#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <algorithm>

#include "platform/sdl/startup.h"

namespace platform {

namespace {

// The display's rate when SDL does not know it.
constexpr int32_t kDefaultRefreshRate = 60;
// A frame more than a refresh late restarts the schedule.
constexpr int32_t kLateRefreshesBeforeRestart = 1;

std::string SdlFailure(const char* call) {
    return std::string(call) + " failed: " + SDL_GetError();
}

// Whether a surface's pixels are 32 bits laid out as the frame's X8R8G8B8.
bool FrameLayout(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000u &&
           format.Gmask == 0x0000FF00u && format.Bmask == 0x000000FFu;
}

// The smallest rectangle holding both (an empty one holds nothing).
FrameRect Union(const FrameRect& a, const FrameRect& b) {
    if (a.x1 >= a.x2 || a.y1 >= a.y2) {
        return b;
    }
    if (b.x1 >= b.x2 || b.y1 >= b.y2) {
        return a;
    }
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

} // namespace

// Makes the window object and its SDL window; null with the reason on failure.
std::unique_ptr<SdlWindow> SdlWindow::Create(Clock& clock, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow(clock));
    if (!window->Open(error)) {
        return nullptr;
    }
    return window;
}

SdlWindow::SdlWindow(Clock& clock)
    : clock_(clock), refreshes_(kDefaultRefreshRate, kLateRefreshesBeforeRestart) {}

// Creates the hidden SDL window; its surface comes with the first frame.
bool SdlWindow::Open(std::string& error) {
    // The window surface is the system's own framebuffer, not a GL texture.
    if (SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") == SDL_FALSE) {
        error = SdlFailure("SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)");
        return false;
    }
    const uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               kClientWidth, kClientHeight, flags);
    if (window_ == nullptr) {
        error = SdlFailure("SDL_CreateWindow");
        return false;
    }
    windowId_ = SDL_GetWindowID(window_);
    if (windowId_ == 0) {
        error = SdlFailure("SDL_GetWindowID");
        return false;
    }
    if (!ReadRefreshRate()) {
        error = lastError_;
        return false;
    }
    // The game reads keys, not text: no input method between the keys and us.
    SDL_StopTextInput();
    waitsForInput_ = HasDisplay();
    onX11_ = waitsForInput_ && x11_.Attach(window_);
    open_ = true;
    return true;
}

// Releases whatever SDL objects are still held.
SdlWindow::~SdlWindow() {
    Destroy();
}

// Destroys the window, and with it its surface.
void SdlWindow::Destroy() {
    surface_ = nullptr;
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

// Spaces the frames shown at the refresh rate of the window's display.
bool SdlWindow::ReadRefreshRate() {
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0) {
        return Fail(SdlFailure("SDL_GetWindowDisplayIndex"));
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return Fail(SdlFailure("SDL_GetCurrentDisplayMode"));
    }
    refreshes_.SetRate(mode.refresh_rate > 0 ? mode.refresh_rate : kDefaultRefreshRate);
    return true;
}

// Maps the window on screen.
void SdlWindow::Show() {
    if (window_ != nullptr) {
        SDL_ShowWindow(window_);
        x11_.Touched();
    }
}

// Sets the window's icon from ARGB pixels.
bool SdlWindow::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
    const std::string problem = IconProblem(argb, width, height);
    if (!problem.empty()) {
        return Fail(problem);
    }
    if (window_ == nullptr) {
        return Fail("SetIcon: the window is closed");
    }
    // SDL only reads the pixels; the surface does not outlive this call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return Fail(SdlFailure("SDL_CreateRGBSurfaceWithFormatFrom"));
    }
    SDL_SetWindowIcon(window_, icon);
    x11_.Touched();
    SDL_FreeSurface(icon);
    return true;
}

void SdlWindow::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

// Runs the close handler once, then destroys the window.
void SdlWindow::Close() {
    if (!open_ || closing_) {
        return;
    }
    closing_ = true;
    if (closeHandler_) {
        closeHandler_();
    }
    open_ = false;
    Destroy();
}

// Whether a refresh is due on the clock, or something else wants the frame.
bool SdlWindow::WantsFrame() const {
    if (!open_ || !pendingFailure_.empty() || redrawPending_) {
        return true;
    }
    return refreshes_.Due(clock_.Now());
}

// Now when a frame is wanted now, else the next refresh.
Clock::TimePoint SdlWindow::NextFrameTime() const {
    const Clock::TimePoint now = clock_.Now();
    return WantsFrame() ? now : refreshes_.NextDeadline();
}

// Checks the frame, then shows it when a refresh is due.
bool SdlWindow::ShowFrame(const FrameView& frame) {
    const std::string problem = FrameProblem(frame);
    if (!problem.empty()) {
        return Fail(problem);
    }
    if (!open_) {
        return Fail("ShowFrame: the window is closed");
    }
    if (!pendingFailure_.empty()) {
        std::string failure;
        failure.swap(pendingFailure_);
        return Fail(failure);
    }
    ++framesOffered_;
    const Clock::TimePoint now = clock_.Now();
    const bool due = refreshes_.Due(now);
    if (due) {
        refreshes_.Take(now);
    }
    if (!due && !redrawPending_) {
        KeepChanged(frame);
        return true;
    }
    ++framesShown_;
    return Send(frame);
}

// Adds a skipped frame's changes to what the next frame shown sends.
void SdlWindow::KeepChanged(const FrameView& frame) {
    keptWhole_ = keptWhole_ || frame.whole;
    for (const FrameRect& rect : frame.changed) {
        keptArea_ = Union(keptArea_, rect);
    }
}

// The window surface, fetched again after a change of size (resized then).
SDL_Surface* SdlWindow::Surface(const FrameView& frame, bool& resized) {
    resized = false;
    if (surface_ == nullptr) {
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) {
            Fail(SdlFailure("SDL_GetWindowSurface"));
            return nullptr;
        }
        if (!FrameLayout(*surface_->format)) {
            Fail(std::string("ShowFrame: the window's pixels are ") +
                 SDL_GetPixelFormatName(surface_->format->format) +
                 ", not the 32-bit X8R8G8B8 the frames are drawn in");
            surface_ = nullptr;
            return nullptr;
        }
    }
    if (!scaler_.Fits(surface_->w, surface_->h, frame.width, frame.height)) {
        scaler_.Resize(surface_->w, surface_->h, frame.width, frame.height);
        resized = true;
    }
    return surface_;
}

// Scales what changed (everything after a resize or a redraw request) into
// the window surface and sends those rectangles to the display.
bool SdlWindow::Send(const FrameView& frame) {
    bool resized = false;
    SDL_Surface* surface = Surface(frame, resized);
    if (surface == nullptr) {
        return false;
    }
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    const int32_t pitch = surface->pitch / 4;
    std::array<SDL_Rect, kMaxSentRects> sent{};
    int32_t count = 0;
    const bool whole = frame.whole || redrawPending_ || keptWhole_ || resized;
    if (whole) {
        scaler_.ClearBars(pixels, pitch);
        scaler_.Scale(frame, FrameRect{0, 0, frame.width, frame.height}, pixels, pitch);
        sent[0] = SDL_Rect{0, 0, surface->w, surface->h};
        count = 1;
    } else {
        std::array<FrameRect, kMaxSentRects> rects{};
        int32_t wanted = 0;
        FrameRect all = keptArea_;
        for (const FrameRect& rect : frame.changed) {
            all = Union(all, rect);
        }
        const bool fits = static_cast<int64_t>(frame.changed.size()) < kMaxSentRects;
        if (fits) {
            for (const FrameRect& rect : frame.changed) {
                rects[static_cast<size_t>(wanted++)] = rect;
            }
            if (keptArea_.x1 < keptArea_.x2 && keptArea_.y1 < keptArea_.y2) {
                rects[static_cast<size_t>(wanted++)] = keptArea_;
            }
        } else {
            rects[static_cast<size_t>(wanted++)] = all;
        }
        for (int32_t i = 0; i < wanted; ++i) {
            const FrameRect& rect = rects[static_cast<size_t>(i)];
            const PixelRect out = scaler_.OutputOf(rect);
            if (out.width > 0) {
                scaler_.Scale(frame, rect, pixels, pitch);
                sent[static_cast<size_t>(count++)] = SDL_Rect{out.x, out.y, out.width, out.height};
            }
        }
    }
    redrawPending_ = false;
    keptWhole_ = false;
    keptArea_ = FrameRect{};
    if (count == 0) {
        return true; // nothing changed: nothing goes to the display
    }
    x11_.Touched();
    if (SDL_UpdateWindowSurfaceRects(window_, sent.data(), count) != 0) {
        return Fail(SdlFailure("SDL_UpdateWindowSurfaceRects"));
    }
    rectsSent_ += count;
    for (int32_t i = 0; i < count; ++i) {
        pixelsSent_ +=
            static_cast<int64_t>(sent[static_cast<size_t>(i)].w) * sent[static_cast<size_t>(i)].h;
    }
    return true;
}

// Notes the reason and reports failure.
bool SdlWindow::Fail(const std::string& what) {
    lastError_ = what;
    return false;
}

} // namespace platform
