#include "platform/null/null_system.h"

namespace platform {

// A null window, asked to close when the clock's alarm rings if so set. Only
// the main window sleeps on the clock, and the program ends its loop before
// it destroys the window, so the window outlives every ring.
std::unique_ptr<Window> NullSystem::CreateMainWindow(std::string& /*error*/) {
    std::unique_ptr<NullWindow> window = MakeWindow();
    if (closeAfter_) {
        NullWindow* closing = window.get();
        clock_.SetAlarm(clock_.Now() + *closeAfter_, [closing] { closing->RequestClose(); });
    }
    return window;
}

// The mode set by the test, or its failure.
bool NullSystem::DesktopMode(const Window& /*window*/, DisplayMode& mode, std::string& error) {
    if (!desktopError_.empty()) {
        error = desktopError_;
        return false;
    }
    mode = desktop_;
    return true;
}

// Records the box; it is "pressed" at once.
MessageBoxProblem NullSystem::ShowMessageBox(Window* owner, const std::string& title,
                                             const std::string& text) {
    ++messagesShown_;
    lastMessageOwner_ = owner;
    lastMessageTitle_ = title;
    lastMessageText_ = text;
    return {};
}

void NullSystem::SetDesktopMode(DisplayMode mode, std::string error) {
    desktop_ = mode;
    desktopError_ = std::move(error);
}

} // namespace platform
