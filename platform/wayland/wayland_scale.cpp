// The Wayland window's scale and refresh rate (wayland_window.h): the
// outputs its surface enters and leaves, the compositor's fractional scale
// where it offers one, and the buffers sized for them.
#include "platform/wayland/wayland_window.h"

#include <wayland-client.h>

#include <vector>

#include "fractional-scale-client-protocol.h"
#include "viewporter-client-protocol.h"

namespace platform {

namespace {

// The surface's scale in 120ths at an integer scale.
constexpr int32_t kWhole = 120;

// The surface came onto an output, or left one.
void OnEnter(void* data, wl_surface* /*surface*/, wl_output* output) {
    static_cast<WaylandDriver*>(data)->OnSurfaceEnter(output);
}
void OnLeave(void* data, wl_surface* /*surface*/, wl_output* output) {
    static_cast<WaylandDriver*>(data)->OnSurfaceLeave(output);
}

const wl_surface_listener kSurfaceListener = {OnEnter, OnLeave};

// The scale, in 120ths, the compositor would have the surface drawn at.
void OnPreferredScale(void* data, wp_fractional_scale_v1* /*scale*/, uint32_t scale120) {
    static_cast<WaylandDriver*>(data)->OnPreferredScale(scale120);
}

const wp_fractional_scale_v1_listener kFractionalListener = {OnPreferredScale};

// `length` logical pixels at `scale120`, rounded half away from zero as
// the fractional scale protocol asks.
int32_t Scaled(int32_t length, int32_t scale120) {
    return static_cast<int32_t>((static_cast<int64_t>(length) * scale120 + kWhole / 2) / kWhole);
}

} // namespace

// Listens to the surface's outputs and to every output's changes; asks for
// the fractional scale where the compositor offers it with a viewport.
bool WaylandDriver::FollowScale(std::string& error) {
    if (wl_surface_add_listener(surface_, &kSurfaceListener, this) != 0) {
        error = "the Wayland surface already has a listener";
        return false;
    }
    connection_.Outputs().Watch(this);
    if (connection_.Viewporter() != nullptr && connection_.FractionalScales() != nullptr) {
        viewport_ = wp_viewporter_get_viewport(connection_.Viewporter(), surface_);
        fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(
            connection_.FractionalScales(), surface_);
        if (viewport_ == nullptr || fractional_ == nullptr) {
            error = "the Wayland compositor's viewport or fractional scale could not be had";
            return false;
        }
        wp_fractional_scale_v1_add_listener(fractional_, &kFractionalListener, this);
    }
    Place();
    sink_.HostRefreshMilliHertz(placement_.refreshMilliHertz);
    return true;
}

// Lets the scale's objects go, before the surface, and forgets what the
// compositor said of it: a new surface is on no output yet.
void WaylandDriver::DropScale() {
    connection_.Outputs().Watch(nullptr);
    on_ = SurfaceOutputs();
    preferred120_ = 0;
    if (fractional_ != nullptr) {
        wp_fractional_scale_v1_destroy(fractional_);
        fractional_ = nullptr;
    }
    if (viewport_ != nullptr) {
        wp_viewport_destroy(viewport_);
        viewport_ = nullptr;
    }
    bufferScale_ = 1;
    viewWidth_ = viewHeight_ = 0;
}

wl_output* WaylandDriver::OutputOn() const {
    return connection_.Outputs().ObjectOf(placement_.output);
}

// The compositor's fractional scale once it said one, else the integer one.
int32_t WaylandDriver::Scale120() const {
    return preferred120_ > 0 ? static_cast<int32_t>(preferred120_) : placement_.scale * kWhole;
}

void WaylandDriver::OnSurfaceEnter(wl_output* output) {
    const uint32_t name = connection_.Outputs().NameOf(output);
    if (name != 0) {
        on_.Enter(name);
        Place();
    }
}

void WaylandDriver::OnSurfaceLeave(wl_output* output) {
    const uint32_t name = connection_.Outputs().NameOf(output);
    if (name != 0) {
        on_.Leave(name);
        Place();
    }
}

// A new fractional scale draws the frame whole at its size.
void WaylandDriver::OnPreferredScale(uint32_t scale120) {
    if (scale120 == 0 || scale120 == preferred120_) {
        return;
    }
    preferred120_ = scale120;
    sink_.HostExposed();
}

void WaylandDriver::OutputChanged(uint32_t /*name*/) {
    Place();
}

// An output unplugged: the surface is on it no more.
void WaylandDriver::OutputGone(uint32_t name) {
    on_.Leave(name);
    Place();
}

// Works out where the window is: a new scale draws the frame whole at the
// new size; a new rate goes to the window core.
void WaylandDriver::Place() {
    const WaylandOutputs& outputs = connection_.Outputs();
    std::vector<OutputFacts> known;
    for (const uint32_t name : outputs.Ready()) {
        const OutputState& state = *outputs.StateOf(name);
        known.push_back(OutputFacts{name, state.scale, state.refreshMilliHertz});
    }
    const Placement placement = on_.Place(known);
    if (placement.scale != placement_.scale && preferred120_ == 0) {
        sink_.HostExposed();
    }
    if (placement.refreshMilliHertz != placement_.refreshMilliHertz) {
        sink_.HostRefreshMilliHertz(placement.refreshMilliHertz);
    }
    placement_ = placement;
}

// The buffers at the window's size in pixels (its size at the scale), made
// again when it changed; the surface told their scale, or the viewport
// their size in the layout.
bool WaylandDriver::Prepare(const FrameView& frame, bool& resized, std::string& error) {
    resized = false;
    const int32_t scale120 = Scale120();
    const int32_t width = Scaled(width_, scale120), height = Scaled(height_, scale120);
    if (!buffers_.Fits(width, height)) {
        std::string why;
        if (!buffers_.Resize(connection_.Shm(), width, height, why)) {
            error = "ShowFrame: " + why;
            return false;
        }
        resized = true;
    }
    const bool fractional = preferred120_ > 0;
    const int32_t bufferScale = fractional ? 1 : placement_.scale;
    if (bufferScale != bufferScale_) {
        wl_surface_set_buffer_scale(surface_, bufferScale);
        bufferScale_ = bufferScale;
        resized = true;
    }
    if (fractional && (viewWidth_ != width_ || viewHeight_ != height_)) {
        wp_viewport_set_destination(viewport_, width_, height_);
        viewWidth_ = width_;
        viewHeight_ = height_;
        resized = true;
    }
    if (!scaler_.Fits(width, height, frame.width, frame.height)) {
        scaler_.Resize(width, height, frame.width, frame.height);
        resized = true;
    }
    return true;
}

} // namespace platform
