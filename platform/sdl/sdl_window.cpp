#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

#include "platform/sdl/key_map.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/stop_signals.h"

namespace platform {

namespace {

constexpr int32_t kMaxIconSide = 1024;
constexpr int32_t kMaxFrameSide = 16384;
// The display's rate when SDL does not know it.
constexpr int32_t kDefaultRefreshRate = 60;
// A frame more than a refresh late restarts the schedule.
constexpr int32_t kLateRefreshesBeforeRestart = 1;

std::string SdlFailure(const char* call) {
    return std::string(call) + " failed: " + SDL_GetError();
}

// Whether `renderer` draws with OpenGL that runs on the CPU (Mesa's llvmpipe,
// softpipe or swrast), read from the GL driver's own name.
bool SoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01; // GL_RENDERER
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string driver(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (driver.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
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

// Creates the hidden SDL window and its renderer.
bool SdlWindow::Open(std::string& error) {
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
    if (!CreateRenderer(error)) {
        return false;
    }
    if (!ReadRefreshRate()) {
        error = lastError_;
        return false;
    }
    // The game reads keys, not text: no input method between the keys and us.
    SDL_StopTextInput();
    open_ = true;
    return true;
}

// Makes the renderer that puts frames on screen: the system's accelerated one
// when the graphics driver really is hardware, else SDL's software renderer
// on the window's native surface, which costs a fraction of what a software
// OpenGL (Mesa's llvmpipe under Xvfb or in a virtual machine) spends on the
// same copy. No vsync: see the header.
bool SdlWindow::CreateRenderer(std::string& error) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        error = SdlFailure("SDL_CreateRenderer");
        return false;
    }
    if (!SoftwareOpenGl(renderer_)) {
        return true;
    }
    SDL_DestroyRenderer(renderer_);
    if (SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") == SDL_FALSE) {
        error = SdlFailure("SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)");
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        error = SdlFailure("SDL_CreateRenderer(software)");
        return false;
    }
    return true;
}

// Releases whatever SDL objects are still held.
SdlWindow::~SdlWindow() {
    Destroy();
}

// Destroys texture, renderer and window.
void SdlWindow::Destroy() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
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
    }
}

// Sets the window's icon from ARGB pixels.
bool SdlWindow::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
    if (argb == nullptr || width <= 0 || height <= 0 || width > kMaxIconSide ||
        height > kMaxIconSide) {
        return Fail("SetIcon: the icon must be 1 to 1024 pixels on each side, got " +
                    std::to_string(width) + " x " + std::to_string(height));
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
    SDL_FreeSurface(icon);
    return true;
}

void SdlWindow::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

// Drains SDL's event queue.
void SdlWindow::PumpMessages() {
    if (TakeStopSignal()) {
        Close();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Dispatch(event);
    }
}

// Routes one event: quit, this window's own events, its keys.
void SdlWindow::Dispatch(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Close();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == windowId_) {
            HandleWindowEvent(event);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (open_ && event.key.windowID == windowId_ && event.key.repeat == 0) {
            const KeyEvent key{KeyCodeOf(event.key.keysym.scancode), event.type == SDL_KEYDOWN,
                               clock_.Now()};
            for (KeyListener* listener : listeners_) {
                if (listener != nullptr && key.code != 0) {
                    listener->KeyChanged(key);
                }
            }
        }
        break;
    default:
        break;
    }
}

// Close button, focus loss, and what needs the frame drawn again.
void SdlWindow::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Close();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        const Clock::TimePoint now = clock_.Now();
        for (KeyListener* listener : listeners_) {
            if (listener != nullptr) {
                listener->FocusLost(now);
            }
        }
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        redrawPending_ = true;
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        if (open_ && !ReadRefreshRate()) {
            pendingFailure_ = lastError_; // reported by the next ShowFrame
        }
        break;
    default:
        break;
    }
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

bool SdlWindow::AddKeyListener(KeyListener* listener) {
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

void SdlWindow::RemoveKeyListener(KeyListener* listener) {
    std::replace(listeners_.begin(), listeners_.end(), listener,
                 static_cast<KeyListener*>(nullptr));
}

// Whether a refresh is due on the clock, or something else wants the frame.
bool SdlWindow::WantsFrame() const {
    if (!open_ || !pendingFailure_.empty() || redrawPending_) {
        return true;
    }
    return refreshes_.Due(clock_.Now());
}

// Checks the frame, then shows it when a refresh is due.
bool SdlWindow::ShowFrame(const FrameView& frame) {
    const int32_t width = frame.width, height = frame.height, pitch = frame.pitch;
    if (frame.pixels == nullptr || width <= 0 || height <= 0 || width > kMaxFrameSide ||
        height > kMaxFrameSide || pitch < width) {
        return Fail("ShowFrame: bad frame " + std::to_string(width) + " x " +
                    std::to_string(height) + ", pitch " + std::to_string(pitch));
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
        return true;
    }
    redrawPending_ = false;
    ++framesShown_;
    return UploadFrame(frame) && Draw();
}

// Copies the frame into the streaming texture, remade only on a size change.
bool SdlWindow::UploadFrame(const FrameView& frame) {
    const int32_t width = frame.width, height = frame.height;
    if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
        if (texture_ == nullptr) {
            return Fail(SdlFailure("SDL_CreateTexture"));
        }
        // Nearest texels keep the picture's edges sharp when it is scaled up.
        if (SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) != 0) {
            return Fail(SdlFailure("SDL_SetTextureScaleMode"));
        }
        textureWidth_ = width;
        textureHeight_ = height;
    }
    if (SDL_UpdateTexture(texture_, nullptr, frame.pixels,
                          frame.pitch * static_cast<int>(sizeof(uint32_t))) != 0) {
        return Fail(SdlFailure("SDL_UpdateTexture"));
    }
    return true;
}

// Draws the texture letterboxed into the drawable, the bars black.
bool SdlWindow::Draw() {
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        return Fail(SdlFailure("SDL_GetRendererOutputSize"));
    }
    const PixelRect box = Letterbox(outputWidth, outputHeight, textureWidth_, textureHeight_);
    const bool bars =
        box.x > 0 || box.y > 0 || box.width < outputWidth || box.height < outputHeight;
    if (bars) { // the picture covers everything else, so only bars need clearing
        if (SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE) != 0) {
            return Fail(SdlFailure("SDL_SetRenderDrawColor"));
        }
        if (SDL_RenderClear(renderer_) != 0) {
            return Fail(SdlFailure("SDL_RenderClear"));
        }
    }
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    if (box.width > 0 && SDL_RenderCopy(renderer_, texture_, nullptr, &target) != 0) {
        return Fail(SdlFailure("SDL_RenderCopy"));
    }
    SDL_RenderPresent(renderer_);
    return true;
}

// Notes the reason and reports failure.
bool SdlWindow::Fail(const std::string& what) {
    lastError_ = what;
    return false;
}

} // namespace platform
