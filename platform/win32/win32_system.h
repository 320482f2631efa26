// The Windows backend of the platform contract, on the Win32 API: the
// window (Win32Window), MessageBoxW, the program's folder from
// GetModuleFileNameW, the display's mode from EnumDisplaySettingsW, the
// QueryPerformanceCounter clock, and Ctrl+C in a console as the stop
// request. Files are read with CreateFileW (win32_file.cpp) and pictures
// decoded by our BMP decoder and WIC (win32_decode.cpp).
#pragma once

#include <memory>
#include <string>

#include "platform/system/system.h"
#include "platform/win32/win32_clock.h"

namespace platform {

class Win32System final : public System {
  public:
    std::unique_ptr<Window> CreateMainWindow(std::string& error) override;
    Clock& Time() override { return clock_; }
    std::string ProgramFolder() override;
    bool DesktopMode(const Window& window, DisplayMode& mode, std::string& error) override;
    MessageBoxProblem ShowMessageBox(Window* owner, const std::string& title,
                                     const std::string& text) override;
    MessageBoxProblem ShowErrorReport(const std::string& title, const std::string& text) override;
    bool HasDisplay() const override { return true; }
    void ReleaseStopRequests() override;

    // Empty when the clock works, else what the system refused.
    const std::string& ClockProblem() const { return clock_.Problem(); }

  private:
    QpcClock clock_;
};

} // namespace platform
