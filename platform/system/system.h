// The platform contract: every service of the host system that the stand-in
// for the old operating system and graphics API uses, and nothing else.
//
// A new backend implements, in a folder of its own beside sdl/ and null/:
//   System           (this file)   windows, message boxes, the program's
//                                  folder, the display mode, its Clock, and
//                                  the run's start (StartSystem) and end
//   Window           (window.h)    the program's one window, derived from
//                                  the window core (window_core.h), which
//                                  keeps every rule a window has: keys and
//                                  focus held until their pass, the close
//                                  request, overflow, the refresh grid and
//                                  the frames skipped, the frame and icon
//                                  checks, the rest. The backend only feeds
//                                  it what its host reports (key changes
//                                  with set-1 codes (key_codes.h) and their
//                                  stamps on the Clock, focus loss, close,
//                                  a lost queue, an expose, the display's
//                                  rate) and implements its hooks: take the
//                                  host's events, wait in the host (with a
//                                  deadline, or none for a rest), put the
//                                  rectangles it is handed, put the icon,
//                                  read the keys held, close the host window
//                                  (platform/null/null_window.h is the
//                                  smallest)
//   Clock            (clock.h)     a monotonic Now, SleepUntil a deadline
//   ReadWholeFile    (read_file.h) one whole file, and FullPath, how messages
//                                  name a file; the desktop and the null
//                                  backend share the POSIX one in posix/
//   DecodeImage      (decode_image.h) a picture file's bytes decoded, after
//                                  the header checks of image/header.h
// A failed read or decode is a LoadFailure (load_failure.h) with its kind of
// fault set where it failed. Everything above the contract (the DirectX 8
// objects in d3d8/, dinput8/, events/, directx8/, the pacer in pace/, the
// rasterizer, the texture loader and the image checks and BMP decoder of our
// own in image/) runs unchanged on any backend and never names one.
//
// Threads and blocking: every call is made on the main thread. These calls
// may block: Window::WaitUntil (the pacer, inside Present, once per display
// refresh, until its deadline or a stop request, or after RestUntilInput
// until the next event with no timeout; a backend may wake inside it to
// stamp input as it comes, or yield to its host there, as a browser needs),
// Clock::SleepUntil (a window's wait with nothing to wake for),
// ShowMessageBox and ShowErrorReport (until the player presses OK),
// ReadWholeFile (while the disk answers) and, in the browser, DecodeImage.
// Everything else returns at once; in particular the message pump only
// handles what is already queued, and ShowFrame never waits for the display.
// (The browser's backend, whose host cannot block, suspends the program in
// these calls and resumes it when they are done; the program cannot tell.)
//
// Backends here: sdl/ (the desktop), null/ (no display: frames kept,
// message boxes recorded, a fake clock), which every test and benchmark uses
// and on which the game itself runs headless (stickgame_null), web/ (the
// browser page, built with Emscripten) and win32/ (Windows, on the Win32 API,
// built with mingw-w64). A new backend starts from a copy of
// null/: it is each item above in its plainest form, and links and runs the
// game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/window.h"

namespace platform {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The desktop's display mode: its size in pixels and refresh rate in hertz
// (0 when the system does not say).
struct DisplayMode {
    int32_t width = 0, height = 0, refreshRate = 0;
};

// Why a message box was not shown: the host has no fonts to draw it with
// (and `remedy` says what installs them), or another reason; `detail` is the
// host's own words. A value of kind kShown is a box the player saw.
struct MessageBoxProblem {
    enum class Kind { kShown, kNoFonts, kOther };
    Kind kind = Kind::kShown;
    std::string detail;
    std::string remedy;

    bool Shown() const { return kind == Kind::kShown; }
};

class System {
  public:
    virtual ~System() = default;

    // Called by main once, before set-up. The hidden main window, or null
    // with `error` saying what the system refused.
    virtual std::unique_ptr<Window> CreateMainWindow(std::string& error) = 0;

    // Called at set-up, and by any object that times something.
    virtual Clock& Time() = 0;

    // Called at set-up to find the files shipped next to the program: the
    // folder of the executable itself (not the working directory), without a
    // trailing separator. Throws std::runtime_error naming the system's reason
    // when it cannot say.
    virtual std::string ProgramFolder() = 0;

    // Called by DirectX8::Direct3DCreate: the mode of the display `window`
    // (one this system made) is on. False with `error` when the system cannot
    // tell.
    virtual bool DesktopMode(const Window& window, DisplayMode& mode, std::string& error) = 0;

    // A modal message box with one OK button: shows `text` under `title`,
    // owned by `owner` (may be null), and blocks until the player presses OK.
    // Called on the main thread, e.g. by an event sink inside the message
    // pump. Says whether it was shown, and why not.
    virtual MessageBoxProblem ShowMessageBox(Window* owner, const std::string& title,
                                             const std::string& text) = 0;

    // Called by the fatal report as the program ends: shows the report
    // `text` under `title`. Says whether it was shown, and why not. A desktop
    // shows it as a message box and blocks until OK (this default); a page,
    // which outlives the program, keeps it in view.
    virtual MessageBoxProblem ShowErrorReport(const std::string& title, const std::string& text) {
        return ShowMessageBox(nullptr, title, text);
    }

    // Whether windows and message boxes reach a person (false for the null
    // backend and for the desktop's headless video drivers).
    virtual bool HasDisplay() const = 0;

    // Called by the fatal report before its message box: from then on a stop
    // request from outside the program (SIGINT, SIGTERM) ends it at once,
    // even while the box waits for its OK.
    virtual void ReleaseStopRequests() = 0;
};

// What runs when the connection to the display is lost mid-run (the X
// server died, say): it reports, and must not return; if it does, the
// process ends with exit code 1. `detail` names the display and the cause.
using DisplayLostHandler = void (*)(const char* detail);

// Why StartSystem failed: what failed, in a sentence (`detail`, the
// backend's own words), and its kind: no display to show a window on; a
// video driver the player named that the program does not have, or
// one that cannot show its window; a display that was there but did not
// answer in time, or lacks what the window needs; something else.
struct StartProblem {
    enum class Kind { kOther, kNoDisplay, kUnknownDriver, kDriverCannotDraw, kSilent, kLacking };
    std::string detail;
    Kind kind = Kind::kOther;
};

// Called by main once. Starts the backend the program is linked with (the
// window system, the stop requests, the watch on the display connection,
// which calls `onDisplayLost`); the run ends when the System is destroyed,
// after every window. Null with `problem` filled in when the backend cannot
// run. Never blocks waiting for a display.
std::unique_ptr<System> StartSystem(DisplayLostHandler onDisplayLost, StartProblem& problem);

} // namespace platform
