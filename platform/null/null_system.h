// The null backend of the platform contract: no display. Its windows are
// NullWindows, its clock a FakeClock, its message boxes are recorded instead
// of shown, its program folder and desktop mode are what the test sets; it
// reads files with POSIX calls and decodes BMP pictures with the decoder of
// our own (null_decode.cpp). Every test and benchmark of the game runs on
// it, and so does the game itself headless (stickgame_null, null_start.cpp);
// it is the template a new backend starts from. In a test:
//
//   NullSystem system;                       // fake time at 1000 s
//   auto window = system.MakeWindow();       // a NullWindow, 60 Hz
//   window->SetWantsFrames(NullWindow::WantsFrames::kEveryFrame);
//   window->PressKey(DIK_D, true);           // seen by the next pump
//   system.TestClock().Advance(std::chrono::milliseconds(5));
//   window->LastFrame();  system.MessagesShown();  system.LastMessageText();
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/null/fake_clock.h"
#include "platform/null/null_window.h"
#include "platform/system/system.h"

namespace platform {

class NullSystem final : public System {
  public:
    // The desktop mode reported unless a test sets another.
    static constexpr DisplayMode kDesktop{1920, 1080, 60};

    // A window on this system's clock, as the test's own type.
    std::unique_ptr<NullWindow> MakeWindow() { return std::make_unique<NullWindow>(clock_); }

    std::unique_ptr<Window> CreateMainWindow(std::string& error) override;
    Clock& Time() override { return clock_; }
    std::string ProgramFolder() override { return programFolder_; }
    bool DesktopMode(const Window& window, DisplayMode& mode, std::string& error) override;
    MessageBoxProblem ShowMessageBox(Window* owner, const std::string& title,
                                     const std::string& text) override;
    bool HasDisplay() const override { return false; }
    void ReleaseStopRequests() override { ++stopReleases_; }

    // Test controls and records.
    FakeClock& TestClock() { return clock_; }
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    // An empty `error` reports `mode`; any other makes DesktopMode fail with it.
    void SetDesktopMode(DisplayMode mode, std::string error = {});
    // The main window made after this is asked to close once `length` of
    // the clock has passed from its making, as a player closing it would.
    void CloseMainWindowAfter(std::chrono::nanoseconds length) { closeAfter_ = length; }
    int32_t MessagesShown() const { return messagesShown_; }
    const std::string& LastMessageTitle() const { return lastMessageTitle_; }
    const std::string& LastMessageText() const { return lastMessageText_; }
    const Window* LastMessageOwner() const { return lastMessageOwner_; }
    int32_t StopReleases() const { return stopReleases_; }

  private:
    FakeClock clock_;
    std::string programFolder_ = "/nonexistent";
    DisplayMode desktop_ = kDesktop;
    std::string desktopError_;
    int32_t messagesShown_ = 0;
    std::string lastMessageTitle_;
    std::string lastMessageText_;
    const Window* lastMessageOwner_ = nullptr;
    int32_t stopReleases_ = 0;
    std::optional<std::chrono::nanoseconds> closeAfter_;
};

} // namespace platform
