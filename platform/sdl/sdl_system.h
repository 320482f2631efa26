// The desktop backend of the platform contract, on SDL2: SDL's video and
// events started for the run, the window (SdlWindow), SDL's message box, its
// base path as the program's folder, its display modes, and the machine's
// steady clock.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/steady_clock.h"
#include "platform/system/system.h"

namespace platform {

// The video driver list the player set in SDL_VIDEODRIVER ("" when none).
std::string AskedVideoDriver();

// The desktop's start on X11 through SDL (StartSystem's choice, in
// platform/desktop/desktop_start.cpp, for each name but wayland): SDL's
// video and events started on the one video driver `driver` names ("": SDL's
// own order without its Wayland driver; tests leave it to SDL_VIDEODRIVER),
// or null with `problem` filled in.
std::unique_ptr<System> StartSdlSystem(DisplayLostHandler onDisplayLost, StartProblem& problem,
                                       const std::string& driver = AskedVideoDriver());

class SdlSystem final : public System {
  public:
    // Called by StartSdlSystem, and by tests, once StartPlatform succeeded.
    // Undoes it (StopPlatform) when destroyed.
    SdlSystem() = default;
    ~SdlSystem() override;
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    std::unique_ptr<Window> CreateMainWindow(std::string& error) override;
    Clock& Time() override { return clock_; }
    std::string ProgramFolder() override;
    bool DesktopMode(const Window& window, DisplayMode& mode, std::string& error) override;
    MessageBoxProblem ShowMessageBox(Window* owner, const std::string& title,
                                     const std::string& text) override;
    bool HasDisplay() const override;
    void ReleaseStopRequests() override;

  private:
    SteadyClock clock_;
};

} // namespace platform
