// The connection to the Wayland compositor and the globals the game uses:
// the compositor (surfaces), shared memory, the xdg-shell window manager,
// the seat (its keyboard), every output (wayland_outputs.h), and, when the
// compositor offers them, the decoration manager, the viewporter and the
// fractional scale manager. Made once per run by StartWaylandSystem; the
// windows borrow it.
//
// A lost connection (the compositor gone, a protocol error) ends the run:
// Lost() says so in the program's words through its DisplayLostHandler and
// never returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/system.h"
#include "platform/wayland/wayland_outputs.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;

namespace platform {

// Told whether the seat has a keyboard, now and whenever that changes.
class SeatWatcher {
  public:
    virtual void KeyboardPresent(bool present) = 0;

  protected:
    ~SeatWatcher() = default;
};

class WaylandConnection {
  public:
    // Connects to the compositor WAYLAND_DISPLAY names and binds the globals;
    // null with `problem` filled in when there is none or it lacks what the
    // game needs.
    static std::unique_ptr<WaylandConnection> Connect(DisplayLostHandler onLost,
                                                      StartProblem& problem);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return display_; }
    wl_compositor* Compositor() const { return compositor_; }
    wl_shm* Shm() const { return shm_; }
    wl_seat* Seat() const { return seat_; }
    xdg_wm_base* WindowManager() const { return wmBase_; }
    zxdg_decoration_manager_v1* Decorations() const { return decorations_; }
    // Both or neither: a buffer drawn at a fractional scale is shown at the
    // window's size through a viewport.
    wp_viewporter* Viewporter() const { return viewporter_; }
    wp_fractional_scale_manager_v1* FractionalScales() const { return fractionalScales_; }
    WaylandOutputs& Outputs() { return outputs_; }
    const WaylandOutputs& Outputs() const { return outputs_; }
    // The socket's name, for messages.
    const std::string& Name() const { return name_; }

    // Called when a call on the connection failed: the cause (the protocol
    // error, or the system's) to the lost-display handler; ends the process.
    [[noreturn]] void Lost(const char* during) const;

    // Called by the window: `watcher` hears of the keyboard from now on (null:
    // nobody). False when another watcher has it.
    bool WatchSeat(SeatWatcher* watcher);
    // Called by the seat's listener.
    void SeatCapabilities(uint32_t capabilities);

    // Called by the registry's listener.
    void Announce(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void Withdraw(uint32_t name) { outputs_.Remove(name); }

  private:
    WaylandConnection() = default;
    bool Open(StartProblem& problem);

    DisplayLostHandler onLost_ = nullptr;
    std::string name_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales_ = nullptr;
    SeatWatcher* seatWatcher_ = nullptr;
    bool keyboard_ = false;
    WaylandOutputs outputs_;
};

} // namespace platform
