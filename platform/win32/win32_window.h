// The program's one top-level window on the Win32 API, on the window core.
//
// It is created hidden, captioned "Form1", with a client area of 640 x 480
// pixels at 96 DPI (platform/win32/dpi.h), larger by the display's scale
// on a denser display: the program is per-monitor DPI aware (its manifest),
// so the system neither blurs it by stretching nor shows it tiny. It may be
// resized or maximised; the frame is then scaled to fit with its aspect kept
// and black bars (our own letterbox scale, as on the desktop).
//
// Presenting. The window keeps a bottom-up DIB of its client area. The
// rectangles the core hands on are scaled into it and sent each with
// SetDIBitsToDevice, whose source rows count from the bottom of such a DIB
// (the one way Windows and Wine agree on); a frame in which nothing changed
// sends nothing; WM_PAINT and WM_SIZE have the next frame sent whole.
//
// Full screen (F11, Alt+Enter: the window core's toggle) makes the window a
// borderless popup over the whole of its monitor (MonitorFromWindow,
// GetMonitorInfoW), letterboxing the frame in it as in a window; going back
// gives it its frame and the placement it had (GetWindowPlacement,
// SetWindowPlacement). It keeps the focus all along: held keys stay held.
//
// Input. Key messages (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP)
// give their set-1 codes from the scan code in lParam (key_map.h), stamped
// with the message's time on the window's clock; auto-repeats are dropped.
// WM_KILLFOCUS and a WM_ACTIVATEAPP that deactivates let every key go.
// WM_CLOSE (the close button, Alt+F4) is the close request; a console's
// Ctrl+C or Ctrl+Break (win32_stop.h) is the stop request the core checks
// first. After an overflow the core reads the keyboard with GetKeyState.
//
// Game controllers. XInput's pads (xinput_pads.h) are fed to the core as its
// controllers, looked at when the system says devices changed and read on
// each wake while one is connected; a rest then wakes once a refresh.
//
// Waiting. Between refreshes the window sleeps in MsgWaitForMultipleObjectsEx
// on a waitable timer armed for the deadline and on the stop event, woken
// early by any message; in a rest it waits on the messages and the stop
// event alone.
//
// The host's side is Win32Driver, the window core's driver (host_driver.h);
// Win32Window is the core with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

#include "platform/letterbox/letterbox_scaler.h"
#include "platform/system/clock.h"
#include "platform/system/host_driver.h"
#include "platform/system/window_core.h"
#include "platform/win32/xinput_pads.h"

namespace platform {

class Win32Driver final : public HostDriver {
  public:
    // `sink` and `clock` (the window's) must outlive the driver.
    Win32Driver(HostSink& sink, Clock& clock);
    ~Win32Driver() override;
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    bool Open(std::string& error);
    void Show();
    HWND Handle() const { return hwnd_; }
    uint32_t SentPixel(int32_t x, int32_t y) const;
    int32_t ClientWidth() const { return clientWidth_; }
    int32_t ClientHeight() const { return clientHeight_; }
    int64_t RectsSent() const { return rectsSent_; }
    int64_t PixelsSent() const { return pixelsSent_; }

    void TakeHostEvents() override;
    WaitEnd WaitForHost(const HostWait& wait) override;
    HostPut PutFrame(const FrameView& frame, const FramePut& put) override;
    HostPut PutIcon(const uint32_t* argb, int32_t width, int32_t height) override;
    void ReadHostKeys(HostKeys& down) override;
    bool PutFullScreen(bool on) override;
    void CloseHost() override;
    bool StopPending() const override;
    bool TakeStop() override;
    // XInput has no events to wake for: a connected pad is looked at.
    bool ControllersNeedLooks() const override { return pads_.AnyConnected(); }

  private:
    void ReadRefreshRate();
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void TakeKey(uint32_t lParam, bool down);
    Clock::TimePoint MessageStamp();
    bool Send(const PixelRect& rect, std::string& error);
    bool CoverMonitor(std::string& error);
    bool RestorePlacement(std::string& error);
    void StartPads();
    void FeedPads(const PadChanges& changes);
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HostSink& sink_;
    Clock& clock_;
    HWND hwnd_ = nullptr;
    HDC dc_ = nullptr; // the class's own DC, valid while the window lives
    HANDLE timer_ = nullptr;
    HICON icon_ = nullptr;
    WINDOWPLACEMENT windowed_{}; // where the window was before full screen
    LetterboxScaler scaler_;
    std::vector<uint32_t> pixels_; // bottom-up, clientWidth_ x clientHeight_
    BITMAPINFO bitmap_{};
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    int64_t rectsSent_ = 0;
    int64_t pixelsSent_ = 0;
    XInputPads pads_;
};

class Win32Window final : public WindowCore {
  public:
    // The hidden window on `clock` (which must outlive it), or null with
    // `error` saying what the system refused.
    static std::unique_ptr<Win32Window> Create(Clock& clock, std::string& error);

    void Show() override { driver_.Show(); }

    // The window's handle (null once closed), for message boxes it owns.
    HWND Handle() const { return driver_.Handle(); }

    // For tests: the client area's picture as last sent (0x00RRGGBB, top
    // row first), its size, and the rectangles sent.
    uint32_t SentPixel(int32_t x, int32_t y) const { return driver_.SentPixel(x, y); }
    int32_t ClientWidth() const { return driver_.ClientWidth(); }
    int32_t ClientHeight() const { return driver_.ClientHeight(); }
    int64_t RectsSent() const { return driver_.RectsSent(); }
    int64_t PixelsSent() const { return driver_.PixelsSent(); }

  private:
    explicit Win32Window(Clock& clock) : WindowCore(clock, driver_), driver_(Sink(), clock) {}

    Win32Driver driver_;
};

} // namespace platform
