// The program's one top-level window, as every backend provides it: captioned
// "Form1", a 640 x 480 client area, created hidden; a close request; the
// message pump that brings key events, focus loss and close requests in; and
// frames shown through DeviceWindow.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/device_window.h"
#include "platform/system/key_source.h"

namespace platform {

// The kind of a window call's failure: a frame or an icon the window cannot
// read, a call on a window already closed, or the host refusing.
enum class WindowProblem { kNone, kBadFrame, kBadIcon, kClosed, kHostRefused };

class Window : public DeviceWindow, public KeySource {
  public:
    static constexpr int32_t kClientWidth = 640;
    static constexpr int32_t kClientHeight = 480;
    static constexpr const char* kCaption = "Form1";
    static constexpr int32_t kMaxKeyListeners = 4;

    // Called by the load handler once set-up is done: maps the window.
    virtual void Show() = 0;

    // Called at set-up: the window's icon from `width` x `height` ARGB pixels
    // (row after row, no gaps), 1 to 1024 on each side. False with
    // LastError() on bad input or a refusal of the system.
    virtual bool SetIcon(const uint32_t* argb, int32_t width, int32_t height) = 0;

    // Called at set-up: what a close request runs, inside PumpMessages,
    // before the window is destroyed. It must not destroy the Window.
    virtual void SetCloseHandler(std::function<void()> handler) = 0;

    // Called by the game loop once per pass, on the main thread. Handles
    // every pending event and returns; never blocks. May call the close
    // handler and the key listeners (and, through them, event sinks and
    // message boxes).
    virtual void PumpMessages() = 0;

    // Called by the game loop after a pass that left the world exactly as it
    // was, with no key held: every later pass would do the same until an
    // event comes. The next wait between passes (WaitUntil) then lasts until
    // an event arrives, with no timeout. Lapses with the next pass's game
    // time (SetGameTime) when that pass did not wait.
    virtual void RestUntilInput() = 0;

    // False once a close request has been handled.
    virtual bool IsOpen() const = 0;

    // Why the last failing call failed, in words, and of what kind.
    virtual const std::string& LastError() const = 0;
    virtual WindowProblem LastProblem() const = 0;

    // The client area the game draws for: always 640 x 480, however large
    // the window is on screen.
    void ClientSize(int32_t& width, int32_t& height) const final {
        width = kClientWidth;
        height = kClientHeight;
    }
};

// Called by every window's SetIcon before it uses the icon: "" for ARGB
// pixels of 1 to 1024 on each side, else why not.
std::string IconProblem(const uint32_t* argb, int32_t width, int32_t height);

// Called by a window's ShowFrame before it reads the frame: "" for pixels of
// 1 to 16384 on each side with a pitch of at least the width, else why not.
std::string FrameProblem(const FrameView& frame);

} // namespace platform
