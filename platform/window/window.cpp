#include "platform/window/window.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/window/letterbox.h"
#include "platform/window/startup.h"
#include "platform/window/stop_signals.h"

namespace platform {

namespace {

constexpr int32_t kMaxIconSide = 1024;
constexpr int32_t kMaxFrameSide = 16384;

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
std::unique_ptr<Window> Window::Create(std::string& error) {
    std::unique_ptr<Window> window(new Window());
    if (!window->Open(error)) {
        return nullptr;
    }
    return window;
}

// Creates the hidden SDL window and, with a real display, its renderer.
bool Window::Open(std::string& error) {
    headless_ = !HasDisplay();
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
    if (!headless_) {
        if (!CreateRenderer(error)) {
            return false;
        }
        if (!ReadRefreshRate()) {
            error = lastError_;
            return false;
        }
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
bool Window::CreateRenderer(std::string& error) {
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
Window::~Window() {
    Destroy();
}

// Destroys texture, renderer and window.
void Window::Destroy() {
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

// Tells the present throttle the refresh rate of the window's display.
bool Window::ReadRefreshRate() {
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0) {
        return Fail(SdlFailure("SDL_GetWindowDisplayIndex"));
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return Fail(SdlFailure("SDL_GetCurrentDisplayMode"));
    }
    throttle_.SetRefreshRate(mode.refresh_rate);
    return true;
}

// Maps the window on screen.
void Window::Show() {
    if (window_ != nullptr) {
        SDL_ShowWindow(window_);
    }
}

// Sets the window's icon from ARGB pixels.
bool Window::SetIcon(const uint32_t* argb, int32_t width, int32_t height) {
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

void Window::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

// Drains SDL's event queue.
void Window::PumpMessages() {
    if (TakeStopSignal()) {
        Close();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Dispatch(event);
    }
}

// Routes one event: quit, this window's own events, its keys.
void Window::Dispatch(const SDL_Event& event) {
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
            const bool down = event.type == SDL_KEYDOWN;
            for (KeyListener* listener : listeners_) {
                if (listener != nullptr) {
                    listener->KeyChanged(event.key.keysym.scancode, down);
                }
            }
        }
        break;
    default:
        break;
    }
}

// Close button, focus loss, and what needs the frame drawn again.
void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Close();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        for (KeyListener* listener : listeners_) {
            if (listener != nullptr) {
                listener->FocusLost();
            }
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        redrawPending_ = true;
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        if (open_ && !headless_ && !ReadRefreshRate()) {
            pendingFailure_ = lastError_; // reported by the next ShowFrame
        }
        break;
    default:
        break;
    }
}

// Runs the close handler once, then destroys the window.
void Window::Close() {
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

bool Window::AddKeyListener(KeyListener* listener) {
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

void Window::RemoveKeyListener(KeyListener* listener) {
    std::replace(listeners_.begin(), listeners_.end(), listener,
                 static_cast<KeyListener*>(nullptr));
}

void Window::ClientSize(int32_t& width, int32_t& height) const {
    width = kClientWidth;
    height = kClientHeight;
}

// Checks the frame, then keeps it (headless) or shows it when a refresh is due.
bool Window::WantsFrame() const {
    if (!open_ || !pendingFailure_.empty() || redrawPending_) {
        return true;
    }
    return throttle_.Ready(std::chrono::steady_clock::now());
}

bool Window::ShowFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    if (pixels == nullptr || width <= 0 || height <= 0 || width > kMaxFrameSide ||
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
    const bool due = throttle_.Due(std::chrono::steady_clock::now());
    if (headless_) {
        return KeepFrame(pixels, width, height, pitch); // every frame offered is kept
    }
    if (!due && !redrawPending_) {
        return true;
    }
    redrawPending_ = false;
    return UploadFrame(pixels, width, height, pitch) && Draw();
}

// Copies the frame into the kept buffer (grown only when the size changes).
bool Window::KeepFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (keptPixels_.size() != count) {
        keptPixels_.assign(count, 0);
    }
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(&keptPixels_[static_cast<size_t>(row) * static_cast<size_t>(width)],
                    pixels + static_cast<ptrdiff_t>(row) * pitch,
                    static_cast<size_t>(width) * sizeof(uint32_t));
    }
    keptWidth_ = width;
    keptHeight_ = height;
    return true;
}

// Copies the frame into the streaming texture, remade only on a size change.
bool Window::UploadFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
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
    if (SDL_UpdateTexture(texture_, nullptr, pixels, pitch * static_cast<int>(sizeof(uint32_t))) !=
        0) {
        return Fail(SdlFailure("SDL_UpdateTexture"));
    }
    return true;
}

// Draws the texture letterboxed into the drawable, the bars black.
bool Window::Draw() {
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

Window::Frame Window::LastFrame() const {
    return {keptPixels_.empty() ? nullptr : keptPixels_.data(), keptWidth_, keptHeight_};
}

void Window::RecordMessage(const std::string& title, const std::string& text) {
    ++messagesShown_;
    lastMessageTitle_ = title;
    lastMessageText_ = text;
}

// Notes the reason and reports failure.
bool Window::Fail(const std::string& what) {
    lastError_ = what;
    return false;
}

} // namespace platform
