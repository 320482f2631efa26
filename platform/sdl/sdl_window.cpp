#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/sdl/display_lost.h"
#include "platform/sdl/startup.h"

namespace platform {

namespace {

std::string SdlFailure(const char* call) {
    return std::string(call) + " failed: " + SDL_GetError();
}

// Whether a surface's pixels are 32 bits laid out as the frame's X8R8G8B8.
bool FrameLayout(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000u &&
           format.Gmask == 0x0000FF00u && format.Bmask == 0x000000FFu;
}

} // namespace

// Makes the window object and its SDL window; null with the reason on failure.
std::unique_ptr<SdlWindow> SdlWindow::Create(Clock& clock, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow(clock));
    if (!window->driver_.Open(error)) {
        return nullptr;
    }
    return window;
}

SdlDriver::SdlDriver(HostSink& sink, Clock& clock) : sink_(sink), clock_(clock) {}

// Creates the hidden SDL window; its surface comes with the first frame.
bool SdlDriver::Open(std::string& error) {
    // The window surface is the system's own framebuffer, not a GL texture
    // (StartPlatform says so to SDL, and refuses a driver that has none).
    const uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(Window::kCaption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               Window::kClientWidth, Window::kClientHeight, flags);
    if (window_ == nullptr) {
        error = SdlFailure("SDL_CreateWindow");
        return false;
    }
    windowId_ = SDL_GetWindowID(window_);
    if (windowId_ == 0) {
        error = SdlFailure("SDL_GetWindowID");
        return false;
    }
    if (!ReadRefreshRate(error)) {
        return false;
    }
    // The game reads keys, not text: no input method between the keys and us.
    SDL_StopTextInput();
    hasDisplay_ = HasDisplay();
    onX11_ = hasDisplay_ && x11_.Attach(window_);
    // On X11 each X event comes with its own message first, which says when
    // another program destroyed the window; the keys come on their own
    // connection.
    if (onX11_) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        WatchX11Window(x11_.Connection(), x11_.XWindow());
        wmState_.Attach(x11_.Connection(), x11_.XWindow());
        if (!keys_.Open(x11_.Connection(), x11_.XWindow(), error)) {
            return false;
        }
    }
    // On X11 the wait between passes waits on the controllers too.
    watching_ = onX11_ && controllers_.WatchWith(watch_);
    return true;
}

// Releases whatever SDL objects are still held.
SdlDriver::~SdlDriver() {
    Destroy();
}

// Destroys the window, and with it its surface.
void SdlDriver::Destroy() {
    controllers_.CloseAll();
    surface_ = nullptr;
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

// Tells the core the refresh rate of the window's display.
bool SdlDriver::ReadRefreshRate(std::string& error) {
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0) {
        error = SdlFailure("SDL_GetWindowDisplayIndex");
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        error = SdlFailure("SDL_GetCurrentDisplayMode");
        return false;
    }
    sink_.HostRefreshRate(mode.refresh_rate);
    return true;
}

// Maps the window on screen.
void SdlDriver::Show() {
    if (window_ != nullptr) {
        SDL_ShowWindow(window_);
        x11_.Touched();
        EndOnX11Refusal();
    }
}

// Sets the window's icon from checked ARGB pixels.
HostPut SdlDriver::PutIcon(const uint32_t* argb, int32_t width, int32_t height) {
    // SDL only reads the pixels; the surface does not outlive this call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return HostRefusal{WindowProblem::kHostRefused,
                           SdlFailure("SDL_CreateRGBSurfaceWithFormatFrom")};
    }
    SDL_SetWindowIcon(window_, icon);
    x11_.Touched();
    EndOnX11Refusal();
    SDL_FreeSurface(icon);
    return std::nullopt;
}

// Covers the window's display at its own mode, or goes back to a window; the
// size change that follows brings a new surface and a whole frame. When the
// window manager changed the window by itself, SDL still thinks it is where
// it is asked to go now and would do nothing: it is told the other way first.
// A refusal leaves the window as it was and says so.
bool SdlDriver::PutFullScreen(bool on) {
    if (window_ == nullptr) {
        return false;
    }
    const uint32_t flags = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool sdlOn = flags == SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool done = (sdlOn != on || SetFullScreen(!on)) && SetFullScreen(on);
    x11_.Touched();
    return done;
}

// SDL's desktop full screen on or off; false when SDL refused, said on stderr.
bool SdlDriver::SetFullScreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "stickgame: the window cannot %s: %s\n",
                     on ? "go to full screen" : "leave full screen",
                     SdlFailure("SDL_SetWindowFullscreen").c_str());
        return false;
    }
    return true;
}

// The window surface, fetched again after a change of size (resized then).
SDL_Surface* SdlDriver::Surface(const FrameView& frame, bool& resized, std::string& error) {
    resized = false;
    if (surface_ == nullptr) {
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) {
            error = SdlFailure("SDL_GetWindowSurface");
            return nullptr;
        }
        if (!FrameLayout(*surface_->format)) {
            error = std::string("ShowFrame: the window's pixels are ") +
                    SDL_GetPixelFormatName(surface_->format->format) +
                    ", not the 32-bit X8R8G8B8 the frames are drawn in";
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

// Scales what the core hands on (everything after a resize) into the window
// surface and sends those rectangles to the display.
HostPut SdlDriver::PutFrame(const FrameView& frame, const FramePut& put) {
    bool resized = false;
    std::string error;
    SDL_Surface* surface = Surface(frame, resized, error);
    if (surface == nullptr) {
        return HostRefusal{WindowProblem::kHostRefused, error};
    }
    const PutRects out = scaler_.Put(frame, put, resized, static_cast<uint32_t*>(surface->pixels),
                                     surface->pitch / 4);
    if (out.count == 0) {
        return std::nullopt; // nothing changed: nothing goes to the display
    }
    std::array<SDL_Rect, FramePut::kMaxRects> sent{};
    for (size_t i = 0; i < out.Rects().size(); ++i) {
        const PixelRect& rect = out.rects[i];
        sent[i] = SDL_Rect{rect.x, rect.y, rect.width, rect.height};
    }
    if (SDL_UpdateWindowSurfaceRects(window_, sent.data(), out.count) != 0) {
        x11_.Touched();
        return HostRefusal{WindowProblem::kHostRefused, SdlFailure("SDL_UpdateWindowSurfaceRects")};
    }
    x11_.RoundTripped();
    EndOnX11Refusal();
    // Counted from what SDL was handed, so the tests see what the display got.
    rectsSent_ += out.count;
    for (size_t i = 0; i < out.Rects().size(); ++i) {
        pixelsSent_ += static_cast<int64_t>(sent[i].w) * sent[i].h;
    }
    return std::nullopt;
}

} // namespace platform
