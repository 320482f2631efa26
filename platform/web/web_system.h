// The browser backend of the platform contract, built with Emscripten: the
// page's canvas as the window (WebWindow), the page's panel with one OK as
// the message box, the page's folder (its URL) as the program's folder,
// performance.now() as the clock (WebClock), and files fetched from the page's
// server (web_file.cpp). The program's blocking calls (the pacer's sleep, the
// message box, reading a file) suspend it through Asyncify and hand the page
// back to the browser until they are done.
#pragma once

#include <memory>
#include <string>

#include "platform/system/system.h"
#include "platform/web/web_clock.h"

namespace platform {

class WebSystem final : public System {
  public:
    std::unique_ptr<Window> CreateMainWindow(std::string& error) override;
    Clock& Time() override { return clock_; }

    // The page's URL up to its last "/" ("http://127.0.0.1:8000"); files
    // named in it are fetched from the server.
    std::string ProgramFolder() override;

    // The screen's size; its refresh rate is not told to a page (0).
    bool DesktopMode(const Window& window, DisplayMode& mode, std::string& error) override;

    // The page's panel with one OK; blocks until it is pressed.
    MessageBoxProblem ShowMessageBox(Window* owner, const std::string& title,
                                     const std::string& text) override;

    // The page's error panel over the canvas, which stays until the page is
    // reloaded, and the console.
    MessageBoxProblem ShowErrorReport(const std::string& title, const std::string& text) override;

    bool HasDisplay() const override { return true; }

    // A page has no stop requests of its own: closing the tab ends it.
    void ReleaseStopRequests() override {}

  private:
    WebClock clock_;
};

} // namespace platform
