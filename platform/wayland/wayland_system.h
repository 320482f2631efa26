// The desktop backend on Wayland: the connection to the compositor
// (wayland_connection.h) made for the run, the window (WaylandWindow), the
// executable's folder, the mode of the output the window is on, the steady
// clock, and the stop signals. Wayland has no message box of its own:
// ShowMessageBox shows the desktop's box, which needs no window of ours
// (zenity's where Wayland is alone, its own where X11 is reachable).
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/steady_clock.h"
#include "platform/system/system.h"
#include "platform/wayland/wayland_connection.h"

namespace platform {

// The desktop's start on Wayland (StartSystem's choice, in
// platform/desktop/desktop_start.cpp): connected to the compositor
// WAYLAND_DISPLAY names, or null with `problem` filled in.
std::unique_ptr<System> StartWaylandSystem(DisplayLostHandler onDisplayLost, StartProblem& problem);

class WaylandSystem final : public System {
  public:
    // Called by StartWaylandSystem, and by tests, with the connection made
    // and the stop signals caught; lets both go when destroyed.
    explicit WaylandSystem(std::unique_ptr<WaylandConnection> connection);
    ~WaylandSystem() override;
    WaylandSystem(const WaylandSystem&) = delete;
    WaylandSystem& operator=(const WaylandSystem&) = delete;

    std::unique_ptr<Window> CreateMainWindow(std::string& error) override;
    Clock& Time() override { return clock_; }
    std::string ProgramFolder() override;
    bool DesktopMode(const Window& window, DisplayMode& mode, std::string& error) override;
    MessageBoxProblem ShowMessageBox(Window* owner, const std::string& title,
                                     const std::string& text) override;
    bool HasDisplay() const override { return true; }
    void ReleaseStopRequests() override;

    WaylandConnection& Connection() { return *connection_; }

  private:
    SteadyClock clock_;
    std::unique_ptr<WaylandConnection> connection_;
};

} // namespace platform
