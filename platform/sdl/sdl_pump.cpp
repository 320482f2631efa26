// The SDL window's message pump and its sleep between passes: SDL's queue
// taken in batches, key and focus events held until their pass, the close
// request, and the keyboard read again after a backlog (sdl_window.h).
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <algorithm>

#include "platform/sdl/key_map.h"
#include "platform/sdl/stop_signals.h"

namespace platform {

namespace {

// The events one SDL_PeepEvents call takes.
constexpr int kBatch = 64;

// The time on `now`'s clock of an SDL timestamp, `ticks` being SDL's
// milliseconds at `now`. SDL counts whole milliseconds, so the event came up
// to a millisecond after its stamp: it is placed a millisecond later (never
// after `now`), so that no pass sees it before it came.
Clock::TimePoint StampOf(uint32_t timestamp, Clock::TimePoint now, uint32_t ticks) {
    const uint32_t age = ticks - timestamp; // wraps as SDL's ticks do
    return now - std::chrono::milliseconds(age > 0 ? age - 1 : 0);
}

} // namespace

// A stop request first, before anything is read; then SDL's queue (on X11
// only when something waits), then the held events that are due.
void SdlWindow::PumpMessages() {
    if (TakeStopSignal()) {
        Close();
        return;
    }
    if (!open_) {
        return;
    }
    if (!onX11_ || ConnectionMayHaveNews() ||
        SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
        if (onX11_ && x11_.DropKeyBacklog()) {
            LoseKeys();
        }
        TakeEvents();
    }
    if (closeRequested_) {
        Close();
        return;
    }
    if (dropped_) {
        ResyncKeys();
    }
    DeliverDue();
}

// Whether the X connection is worth a look: it has something, and was last
// looked at a millisecond ago or more. The passes due at one wake run back
// to back within a millisecond and share one look; whatever arrives while
// they run wakes the next wait at once.
bool SdlWindow::ConnectionMayHaveNews() {
    const Clock::TimePoint now = clock_.Now();
    if (now - lastLook_ < std::chrono::milliseconds(1)) {
        return false;
    }
    lastLook_ = now;
    return x11_.Pending();
}

// One SDL_PumpEvents, then SDL's whole queue in batches.
void SdlWindow::TakeEvents() {
    SDL_PumpEvents();
    x11_.Touched();
    std::array<SDL_Event, kBatch> batch;
    for (;;) {
        const int taken =
            SDL_PeepEvents(batch.data(), kBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (taken < 0) {
            pendingFailure_ = "SDL_PeepEvents failed: " + std::string(SDL_GetError());
            return;
        }
        const Clock::TimePoint now = clock_.Now();
        const uint32_t ticks = SDL_GetTicks();
        for (int i = 0; i < taken; ++i) {
            Take(batch[static_cast<size_t>(i)], now, ticks);
        }
        if (taken < kBatch) {
            return;
        }
    }
}

// Routes one event: quit, this window's own events, its keys.
void SdlWindow::Take(const SDL_Event& event, Clock::TimePoint now, uint32_t ticks) {
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == windowId_) {
            TakeWindowEvent(event, StampOf(event.window.timestamp, now, ticks));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const uint8_t code = KeyCodeOf(event.key.keysym.scancode);
        if (event.key.windowID == windowId_ && event.key.repeat == 0 && code != 0) {
            Hold({false, KeyEvent{code, event.type == SDL_KEYDOWN,
                                  StampOf(event.key.timestamp, now, ticks)}});
        }
        break;
    }
    default:
        break;
    }
}

// Close button, focus loss, and what needs the frame drawn again.
void SdlWindow::TakeWindowEvent(const SDL_Event& event, Clock::TimePoint stamp) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Hold({true, KeyEvent{0, false, stamp}});
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        surface_ = nullptr; // SDL makes a new one at the new size
        redrawPending_ = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        redrawPending_ = true;
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        if (open_ && !ReadRefreshRate()) {
            pendingFailure_ = lastError_; // reported by the next ShowFrame
        }
        break;
    default:
        break;
    }
}

// Keeps an event for its pass; one that does not fit is dropped, and the
// keyboard is read again instead.
void SdlWindow::Hold(const Held& held) {
    if (dropped_ || heldCount_ == kMaxHeldEvents) {
        dropped_ = true;
        heldCount_ = 0;
        return;
    }
    held_[static_cast<size_t>((heldFirst_ + heldCount_) % kMaxHeldEvents)] = held;
    ++heldCount_;
}

// Hands on, in order, the held events the game time has reached.
void SdlWindow::DeliverDue() {
    while (heldCount_ > 0 && open_) {
        const Held& next = held_[static_cast<size_t>(heldFirst_)];
        if (gameTimeSet_ && next.key.time > gameTime_) {
            return;
        }
        const Held event = next;
        heldFirst_ = (heldFirst_ + 1) % kMaxHeldEvents;
        --heldCount_;
        Deliver(event);
    }
}

// One key change or focus loss to every listener.
void SdlWindow::Deliver(const Held& held) {
    if (held.focusLost) {
        listeners_.FocusLost(held.key.time);
    } else {
        listeners_.KeyChanged(held.key);
    }
}

// Keys were lost before SDL saw them: SDL's keyboard forgets every held key
// (a key still held comes back with the keyboard's next repeat), and the
// listeners hear the keyboard read again.
void SdlWindow::LoseKeys() {
    SDL_ResetKeyboard();
    x11_.Touched();
    dropped_ = true;
    heldCount_ = 0;
}

// After a drop: every key the map knows, as SDL's keyboard state has it now.
void SdlWindow::ResyncKeys() {
    dropped_ = false;
    heldCount_ = 0;
    ++keyResyncs_;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const Clock::TimePoint now = clock_.Now();
    const bool focused = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    for (const ScancodeKey& row : KeyMap()) {
        const bool down = focused && row.scancode < count && state[row.scancode] != 0;
        Deliver({false, KeyEvent{row.key, down, now}});
    }
}

// Sleeps until the deadline, waking for each event SDL brings meanwhile so
// that it is stamped when it came; a stop request ends the sleep.
void SdlWindow::WaitUntil(Clock::TimePoint deadline) {
    for (;;) {
        const Clock::TimePoint now = clock_.Now();
        if (now >= deadline || StopSignalPending() || !open_ || closeRequested_) {
            return;
        }
        if (!waitsForInput_ || dropped_) {
            clock_.SleepUntil(deadline);
            return;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const int timeout = static_cast<int>(std::min<int64_t>(left.count(), 1000));
        if (onX11_) {
            if (x11_.Wait(timeout)) {
                if (x11_.DropKeyBacklog()) {
                    LoseKeys();
                }
                TakeEvents();
            }
        } else if (SDL_WaitEventTimeout(nullptr, timeout) == 1) {
            TakeEvents();
        } else if (clock_.Now() < deadline) {
            clock_.SleepUntil(deadline); // SDL woke early without an event
            return;
        }
    }
}

void SdlWindow::SetGameTime(Clock::TimePoint time) {
    gameTimeSet_ = true;
    gameTime_ = time;
}

bool SdlWindow::AddKeyListener(KeyListener* listener) {
    return listeners_.Add(listener);
}

void SdlWindow::RemoveKeyListener(KeyListener* listener) {
    listeners_.Remove(listener);
}

} // namespace platform
