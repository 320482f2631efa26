// The program's one window on Wayland: an xdg-shell toplevel titled "Form1"
// with app id "stickgame" (the desktop file's name, whence the compositor
// takes its icon), 640 x 480 unless the compositor asks for another size;
// the frame is then scaled to fit with its aspect kept (black bars), by our
// own nearest-texel letterbox scale (letterbox_scaler.h), into buffers at
// the outputs' scale so that it stays crisp on a HiDPI output: the exact
// fractional scale the compositor prefers where it offers one (through a
// viewport at the window's size), else the largest integer scale of the
// outputs the window is on (surface_outputs.h, wayland_scale.cpp); a new
// scale redraws the frame whole at the new size. The refresh rate is that
// of the output the window is on, followed as it moves. Decorations are
// the compositor's where it offers them (xdg-decoration); where it offers
// none (GNOME), or leaves them to the window (sway's `border csd`), libdecor
// makes the toplevel and draws them (decorated_frame.h).
//
// Presenting. Frames go into three wl_shm buffers (shm_buffers.h): only the
// changed rectangles are scaled in, only they are damaged
// (wl_surface.damage_buffer), and a frame that changed nothing attaches
// nothing. Each commit asks for a frame callback, whose time keeps the
// window core's refresh grid in the display's phase; an idle game commits
// nothing and so is called back for nothing. A configure (a new size) is
// answered by a whole frame at the next pass.
//
// Full screen (F11, Alt+Enter: the window core's toggle) is the toplevel's
// set_fullscreen, on the output the window is on, and unset_fullscreen
// to go back; the configure that answers gives the output's size (or the
// window's size before, which it keeps for a configure that leaves the size
// to it), and the frame is letterboxed in it as in a window.
//
// Events. The display's fd is read without blocking in the pump and waited
// on between passes (with the stop signals' pipe, so that a rest with no
// timeout ends on a signal). Keys come as evdev codes, mapped by position to
// set-1 codes (keyboard_map.h, evdev_keys.h) and stamped with their event time on the
// window's clock; repeats are the compositor's business and never reach
// us (wl_keyboard sends none); a keyboard leave lets every key go; the
// toplevel's close is the close request. A broken connection ends the run
// through WaylandConnection::Lost. The output's rate goes to the window core
// each time the output says it is done with its mode.
//
// The host's side is WaylandDriver, the window core's driver
// (host_driver.h); WaylandWindow is the core with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/controllers/sdl_pads.h"
#include "platform/letterbox/letterbox_scaler.h"
#include "platform/system/clock.h"
#include "platform/system/host_driver.h"
#include "platform/system/window_core.h"
#include "platform/wayland/decorated_frame.h"
#include "platform/wayland/keyboard_map.h"
#include "platform/wayland/shm_buffers.h"
#include "platform/wayland/surface_outputs.h"
#include "platform/wayland/wayland_connection.h"

struct wl_surface;
struct wl_keyboard;
struct wl_callback;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct wl_output;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace platform {

class WaylandDriver final : public HostDriver,
                            public SeatWatcher,
                            public OutputWatcher,
                            public FrameListener {
  public:
    // `sink`, `clock` (the window's) and `connection` must outlive it.
    WaylandDriver(HostSink& sink, Clock& clock, WaylandConnection& connection);
    ~WaylandDriver() override;
    WaylandDriver(const WaylandDriver&) = delete;
    WaylandDriver& operator=(const WaylandDriver&) = delete;

    bool Open(std::string& error);
    void Show();
    void DecorateWithLibdecor() { libdecor_ = true; }
    bool Configured() const { return configured_; }
    bool HasKeyboardFocus() const { return focused_; }
    bool FrameCallbackPending() const { return frameCallback_ != nullptr; }
    const ShmBuffers& Buffers() const { return buffers_; }
    int64_t Commits() const { return commits_; }
    int64_t RectsSent() const { return rectsSent_; }
    int64_t PixelsSent() const { return pixelsSent_; }
    uint32_t OutputName() const { return placement_.output; }
    wl_output* OutputOn() const;
    int32_t Scale120() const;

    // Called by the listeners (wayland_pump.cpp, wayland_window.cpp,
    // wayland_scale.cpp).
    void OnToplevelConfigure(int32_t width, int32_t height, bool fullScreen);
    void OnSurfaceConfigure(uint32_t serial);
    void OnClose() { sink_.HostCloseRequest(); }
    void OnDecorationMode(bool clientSide);
    void KeyboardPresent(bool present) override;
    void Configured(int32_t& width, int32_t& height, bool fullScreen) override;
    void CloseRequested() override { sink_.HostCloseRequest(); }
    void DecorationFailed(const std::string& what) override { sink_.HostFailed(what); }
    void OnEnter() {
        focused_ = true;
        sink_.HostFocusGained();
    }
    void OnKeymap(uint32_t format, int32_t fd, uint32_t size);
    void OnKey(uint32_t time, uint32_t evdev, bool down);
    void OnLeave();
    void OnFrameDone(uint32_t time);
    void OnSurfaceEnter(wl_output* output);
    void OnSurfaceLeave(wl_output* output);
    void OnPreferredScale(uint32_t scale120);
    void OutputChanged(uint32_t name) override;
    void OutputGone(uint32_t name) override;

    void TakeHostEvents() override;
    WaitEnd WaitForHost(const HostWait& wait) override;
    HostPut PutFrame(const FrameView& frame, const FramePut& put) override;
    HostPut PutIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void ReadHostKeys(HostKeys& down) override { down = held_; }
    bool PutFullScreen(bool on) override;
    void CloseHost() override { Destroy(); }
    bool StopPending() const override;
    bool TakeStop() override;
    bool ControllersNeedLooks() const override { return pads_.NeedsLooks(); }

  private:
    // What one look at the connection found.
    struct Look {
        bool timedOut = false; // the wait's timeout passed with nothing read
        bool pads = false;     // the controllers' watch had news
    };

    bool ListenToSeat(std::string& error);
    void AfterDispatch();
    void ReadEvents();
    void Decorate();
    void DecorateAfterAll();
    void Destroy();
    Look Dispatch(const HostWait* wait);
    void Flush();
    void Damage(const PixelRect& rect);
    Clock::TimePoint StampOf(uint32_t time) const;
    bool Prepare(const FrameView& frame, bool& resized, std::string& error);
    bool FollowScale(std::string& error);
    void DropScale();
    void Place();

    HostSink& sink_;
    Clock& clock_;
    WaylandConnection& connection_;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    std::unique_ptr<DecoratedFrame> decorated_; // the toplevel, when libdecor's
    bool libdecor_ = false;
    bool decorateOwed_ = false; // the compositor said the window draws them
    wl_keyboard* keyboard_ = nullptr;
    wl_callback* frameCallback_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wp_fractional_scale_v1* fractional_ = nullptr;
    ShmBuffers buffers_;
    LetterboxScaler scaler_;
    KeyboardMap keys_;
    HostKeys held_; // the keys the compositor says are down
    bool configured_ = false;
    bool focused_ = false;
    SdlPads pads_;      // game controllers, read by the X11 backend's controller code
    bool owed_ = false; // a frame could not be sent: the next goes whole
    int32_t width_ = Window::kClientWidth, height_ = Window::kClientHeight; // surface size
    // The size out of full screen, for a configure that leaves it to the window.
    int32_t windowedWidth_ = Window::kClientWidth, windowedHeight_ = Window::kClientHeight;
    SurfaceOutputs on_;                      // the outputs the surface is on
    Placement placement_;                    // where it is, as last worked out
    uint32_t preferred120_ = 0;              // the compositor's fractional scale (0: none said)
    int32_t bufferScale_ = 1;                // the buffer scale set on the surface
    int32_t viewWidth_ = 0, viewHeight_ = 0; // the viewport's size (0: none set)
    int64_t commits_ = 0;
    int64_t rectsSent_ = 0;
    int64_t pixelsSent_ = 0;
};

class WaylandWindow final : public WindowCore {
  public:
    // Called by WaylandSystem::CreateMainWindow (tests call it with a fake
    // clock). The hidden window, or null with `error`. The clock and the
    // connection must outlive it.
    static std::unique_ptr<WaylandWindow> Create(Clock& clock, WaylandConnection& connection,
                                                 std::string& error);

    void Show() override { driver_.Show(); }

    // For tests, before Show: the toplevel through libdecor even where the
    // compositor draws decorations.
    void DecorateWithLibdecor() { driver_.DecorateWithLibdecor(); }

    // For tests: whether the compositor has configured the window and given
    // it the keyboard, the picture last sent (pitch = its width), and what
    // was committed.
    bool Configured() const { return driver_.Configured(); }
    bool HasKeyboardFocus() const { return driver_.HasKeyboardFocus(); }
    bool FrameCallbackPending() const { return driver_.FrameCallbackPending(); }
    const ShmBuffers& Buffers() const { return driver_.Buffers(); }
    int64_t Commits() const { return driver_.Commits(); }
    int64_t RectsSent() const { return driver_.RectsSent(); }
    int64_t PixelsSent() const { return driver_.PixelsSent(); }

    // The output the window is on (the one it entered last; 0 and null
    // before it is on any), by its registry name and as its object.
    uint32_t OutputName() const { return driver_.OutputName(); }
    wl_output* OutputOn() const { return driver_.OutputOn(); }
    // The scale its buffers are drawn at, in 120ths (180: 1.5).
    int32_t Scale120() const { return driver_.Scale120(); }

  private:
    WaylandWindow(Clock& clock, WaylandConnection& connection)
        : WindowCore(clock, driver_), driver_(Sink(), clock, connection) {}

    WaylandDriver driver_;
};

} // namespace platform
