#include "platform/wayland/wayland_window.h"

#include <wayland-client.h>

#include <cstdio>

#include "xdg-decoration-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

namespace {

constexpr const char* kAppId = "stickgame";

// Whether a configure's states say the window is full screen.
bool FullScreenIn(const wl_array* states) {
    const auto* state = static_cast<const uint32_t*>(states->data);
    for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
        if (state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) {
            return true;
        }
    }
    return false;
}

// The window manager's size for the window (0: ours to choose).
void OnToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, int32_t width, int32_t height,
                         wl_array* states) {
    static_cast<WaylandDriver*>(data)->OnToplevelConfigure(width, height, FullScreenIn(states));
}

// The close button, or the compositor's own close (swaymsg kill).
void OnToplevelClose(void* data, xdg_toplevel* /*toplevel*/) {
    static_cast<WaylandDriver*>(data)->OnClose();
}

// The bounds and capabilities of later xdg-shell versions, which the game
// does not bind.
void OnBounds(void* /*data*/, xdg_toplevel* /*toplevel*/, int32_t /*width*/, int32_t /*height*/) {}
void OnCapabilities(void* /*data*/, xdg_toplevel* /*toplevel*/, wl_array* /*capabilities*/) {}

const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnBounds,
                                                 OnCapabilities};

// A configure is complete: it is acknowledged and drawn.
void OnSurfaceConfigure(void* data, xdg_surface* /*surface*/, uint32_t serial) {
    static_cast<WaylandDriver*>(data)->OnSurfaceConfigure(serial);
}

const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

// The decoration the compositor chose: its own, or ours to draw.
void OnDecorationConfigure(void* data, zxdg_toplevel_decoration_v1* /*decoration*/, uint32_t mode) {
    static_cast<WaylandDriver*>(data)->OnDecorationMode(
        mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}

const zxdg_toplevel_decoration_v1_listener kDecorationListener = {OnDecorationConfigure};

// The compositor showed the last frame committed.
void OnFrameDone(void* data, wl_callback* /*callback*/, uint32_t time) {
    static_cast<WaylandDriver*>(data)->OnFrameDone(time);
}

const wl_callback_listener kFrameListener = {OnFrameDone};

} // namespace

// Makes the window object and its surface; null with the reason on failure.
std::unique_ptr<WaylandWindow> WaylandWindow::Create(Clock& clock, WaylandConnection& connection,
                                                     std::string& error) {
    std::unique_ptr<WaylandWindow> window(new WaylandWindow(clock, connection));
    if (!window->driver_.Open(error)) {
        return nullptr;
    }
    return window;
}

WaylandDriver::WaylandDriver(HostSink& sink, Clock& clock, WaylandConnection& connection)
    : sink_(sink), clock_(clock), connection_(connection) {}

// The surface, the outputs it is on, and the keyboard.
bool WaylandDriver::Open(std::string& error) {
    surface_ = wl_compositor_create_surface(connection_.Compositor());
    if (surface_ == nullptr) {
        error = "wl_compositor_create_surface failed";
        return false;
    }
    if (!FollowScale(error)) {
        return false;
    }
    if (!ListenToSeat(error)) {
        return false;
    }
    std::string why;
    if (!pads_.Start(why)) { // the keyboard plays without them
        std::fprintf(stderr, "game controllers cannot be used: %s\n", why.c_str());
    }
    Flush();
    return true;
}

// Releases whatever is still held.
WaylandDriver::~WaylandDriver() {
    Destroy();
}

// Unmaps and destroys the window's objects; the connection stays.
void WaylandDriver::Destroy() {
    if (frameCallback_ != nullptr) {
        wl_callback_destroy(frameCallback_);
        frameCallback_ = nullptr;
    }
    connection_.WatchSeat(nullptr);
    DropScale();
    if (keyboard_ != nullptr) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
    decorated_.reset();
    if (decoration_ != nullptr) {
        zxdg_toplevel_decoration_v1_destroy(decoration_);
        decoration_ = nullptr;
    }
    if (toplevel_ != nullptr) {
        xdg_toplevel_destroy(toplevel_);
        toplevel_ = nullptr;
    }
    if (xdgSurface_ != nullptr) {
        xdg_surface_destroy(xdgSurface_);
        xdgSurface_ = nullptr;
    }
    if (surface_ != nullptr) {
        wl_surface_destroy(surface_);
        surface_ = nullptr;
    }
    buffers_.Clear();
    configured_ = false;
    Flush();
}

// Gives the surface its toplevel role, title and app id, and commits it
// bare: the compositor answers with the first configure, and the first frame
// after it maps the window.
void WaylandDriver::Show() {
    if (surface_ == nullptr || toplevel_ != nullptr || decorated_ != nullptr) {
        return;
    }
    if (libdecor_ || connection_.Decorations() == nullptr) {
        Decorate();
        return;
    }
    xdgSurface_ = xdg_wm_base_get_xdg_surface(connection_.WindowManager(), surface_);
    if (xdgSurface_ == nullptr) {
        sink_.HostFailed("xdg_wm_base_get_xdg_surface failed");
        return;
    }
    xdg_surface_add_listener(xdgSurface_, &kSurfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    if (toplevel_ == nullptr) {
        sink_.HostFailed("xdg_surface_get_toplevel failed");
        return;
    }
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_, Window::kCaption);
    xdg_toplevel_set_app_id(toplevel_, kAppId);
    if (connection_.Decorations() != nullptr) {
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(connection_.Decorations(),
                                                                         toplevel_);
        if (decoration_ != nullptr) {
            zxdg_toplevel_decoration_v1_add_listener(decoration_, &kDecorationListener, this);
            zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                                 ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        }
    }
    wl_surface_commit(surface_);
    Flush();
}

// The toplevel through libdecor, which draws the decorations around it.
void WaylandDriver::Decorate() {
    libdecor_ = true;
    std::string error;
    decorated_ = DecoratedFrame::Create(connection_.Display(), surface_, Window::kCaption, kAppId,
                                        *this, error);
    if (decorated_ == nullptr) {
        sink_.HostFailed(error);
    }
    Flush();
}

// The compositor leaves the decorations to the window: from the next look
// on, the toplevel is libdecor's.
void WaylandDriver::OnDecorationMode(bool clientSide) {
    if (clientSide && decorated_ == nullptr) {
        decorateOwed_ = true;
    }
}

// Our own toplevel gives way to libdecor's on a surface of its own (a
// surface that has shown a buffer cannot take a new toplevel): what was on
// screen goes, and the first configure asks for a whole frame again.
void WaylandDriver::DecorateAfterAll() {
    decorateOwed_ = false;
    if (focused_) {
        OnLeave();
    }
    if (frameCallback_ != nullptr) {
        wl_callback_destroy(frameCallback_);
        frameCallback_ = nullptr;
    }
    zxdg_toplevel_decoration_v1_destroy(decoration_);
    decoration_ = nullptr;
    xdg_toplevel_destroy(toplevel_);
    toplevel_ = nullptr;
    xdg_surface_destroy(xdgSurface_);
    xdgSurface_ = nullptr;
    wl_surface_destroy(surface_);
    buffers_.Clear();
    configured_ = false;
    surface_ = wl_compositor_create_surface(connection_.Compositor());
    if (surface_ == nullptr) {
        sink_.HostFailed("wl_compositor_create_surface failed for the decorated window");
        return;
    }
    std::string error;
    if (!FollowScale(error)) {
        sink_.HostFailed(error);
        return;
    }
    Decorate();
}

// The core Wayland protocol carries no window icon: the compositor shows
// the one the desktop file named by the app id gives.
HostPut WaylandDriver::PutIcon(const uint32_t* /*argb*/, int32_t /*width*/, int32_t /*height*/) {
    return std::nullopt;
}

// Keeps the size the window manager asks for; 0 leaves it ours, the size it
// had out of full screen (640 x 480 at first).
void WaylandDriver::OnToplevelConfigure(int32_t width, int32_t height, bool fullScreen) {
    width_ = width > 0 ? width : windowedWidth_;
    height_ = height > 0 ? height : windowedHeight_;
    if (!fullScreen) {
        windowedWidth_ = width_;
        windowedHeight_ = height_;
    }
    sink_.HostFullScreen(fullScreen);
}

// Asks for full screen on the output the window is on (the compositor's
// choice while it has not said which), or back; the configure that answers
// brings the size.
bool WaylandDriver::PutFullScreen(bool on) {
    if (decorated_ != nullptr) {
        decorated_->SetFullScreen(on, OutputOn());
    } else if (toplevel_ == nullptr) {
        std::fprintf(stderr, "stickgame: the window cannot go to full screen before it is shown\n");
        return false;
    } else if (on) {
        xdg_toplevel_set_fullscreen(toplevel_, OutputOn());
    } else {
        xdg_toplevel_unset_fullscreen(toplevel_);
    }
    Flush();
    return true;
}

// libdecor's configure: the size asked for (0: ours) is taken, and the next
// pass puts a whole frame.
void WaylandDriver::Configured(int32_t& width, int32_t& height, bool fullScreen) {
    OnToplevelConfigure(width, height, fullScreen);
    width = width_;
    height = height_;
    configured_ = true;
    sink_.HostExposed();
}

// Acknowledges the configure and has the next pass put a whole frame.
void WaylandDriver::OnSurfaceConfigure(uint32_t serial) {
    xdg_surface_ack_configure(xdgSurface_, serial);
    configured_ = true;
    sink_.HostExposed();
}

// The frame callback: the display's next refresh is a period after it.
void WaylandDriver::OnFrameDone(uint32_t time) {
    if (frameCallback_ != nullptr) {
        wl_callback_destroy(frameCallback_);
        frameCallback_ = nullptr;
    }
    sink_.HostFrameShown(StampOf(time));
}

// Scales what the core hands on (everything after a resize) into a free
// buffer, damages those rectangles, commits, and asks to hear when it shows.
// Tells the compositor a rectangle of the attached buffer changed, and counts
// its pixels: what the tests read is what the compositor was told.
void WaylandDriver::Damage(const PixelRect& rect) {
    wl_surface_damage_buffer(surface_, rect.x, rect.y, rect.width, rect.height);
    pixelsSent_ += static_cast<int64_t>(rect.width) * rect.height;
}

HostPut WaylandDriver::PutFrame(const FrameView& frame, const FramePut& put) {
    if (!configured_ || surface_ == nullptr) {
        return std::nullopt; // not mapped yet: the first configure asks for a whole frame
    }
    bool resized = false;
    std::string error;
    if (!Prepare(frame, resized, error)) {
        return HostRefusal{WindowProblem::kHostRefused, error};
    }
    const int32_t index = buffers_.Take();
    if (index < 0) {
        owed_ = true; // the compositor holds them all: sent whole once one is back
        return std::nullopt;
    }
    const PutRects sent =
        scaler_.Put(frame, put, resized, buffers_.Pixels(index), buffers_.Width());
    if (sent.count == 0) {
        return std::nullopt; // nothing changed: nothing is attached
    }
    wl_surface_attach(surface_, buffers_.Buffer(index), 0, 0);
    for (const PixelRect& rect : sent.Rects()) {
        Damage(rect);
    }
    if (frameCallback_ == nullptr) {
        frameCallback_ = wl_surface_frame(surface_);
        if (frameCallback_ != nullptr) {
            wl_callback_add_listener(frameCallback_, &kFrameListener, this);
        }
    }
    wl_surface_commit(surface_);
    buffers_.Sent(index, sent.Rects());
    ++commits_;
    rectsSent_ += sent.count;
    Flush();
    return std::nullopt;
}

} // namespace platform
