// The connection to the Wayland compositor and the globals the game uses:
// the compositor (surfaces), shared memory, the xdg-shell window manager,
// the seat (its keyboard), the first output (its mode and scale), and the
// decoration manager when the compositor offers one. Made once per run by
// StartWaylandSystem; the windows borrow it.
//
// A lost connection (the compositor gone, a protocol error) ends the run:
// Lost() says so in the program's words through its DisplayLostHandler and
// never returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/system.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace platform {

// Told whether the seat has a keyboard, now and whenever that changes.
class SeatWatcher {
  public:
    virtual void KeyboardPresent(bool present) = 0;

  protected:
    ~SeatWatcher() = default;
};

// What the first output says of itself.
struct OutputState {
    int32_t width = 0, height = 0; // the current mode, in pixels
    int32_t refreshMilliHertz = 0;
    int32_t scale = 1;
};

// Told what the output says of itself each time it has said it all.
class OutputWatcher {
  public:
    virtual void OutputChanged(const OutputState& output) = 0;

  protected:
    ~OutputWatcher() = default;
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
    const OutputState& Output() const { return output_; }
    // The socket's name, for messages.
    const std::string& Name() const { return name_; }

    // Called when a call on the connection failed: the cause (the protocol
    // error, or the system's) to the lost-display handler; ends the process.
    [[noreturn]] void Lost(const char* during) const;

    // Called by the window: `watcher` hears of the keyboard from now on (null:
    // nobody). False when another watcher has it.
    bool WatchSeat(SeatWatcher* watcher);
    // Called by the window: `watcher` hears of the output from now on (null:
    // nobody).
    void WatchOutput(OutputWatcher* watcher) { outputWatcher_ = watcher; }
    // Called by the seat's listener.
    void SeatCapabilities(uint32_t capabilities);

    // Called by the registry's and the output's listeners.
    void Announce(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    OutputState& PendingOutput() { return pendingOutput_; }
    void OutputDone();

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
    wl_output* outputObject_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    SeatWatcher* seatWatcher_ = nullptr;
    OutputWatcher* outputWatcher_ = nullptr;
    bool keyboard_ = false;
    OutputState pendingOutput_;
    OutputState output_;
};

} // namespace platform
