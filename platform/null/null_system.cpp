#include "platform/null/null_system.h"

namespace platform {

std::unique_ptr<Window> NullSystem::CreateMainWindow(std::string& /*error*/) {
    return MakeWindow();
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
std::string NullSystem::ShowMessageBox(Window* owner, const std::string& title,
                                       const std::string& text) {
    ++messagesShown_;
    lastMessageOwner_ = owner;
    lastMessageTitle_ = title;
    lastMessageText_ = text;
    return "";
}

void NullSystem::SetDesktopMode(DisplayMode mode, std::string error) {
    desktop_ = mode;
    desktopError_ = std::move(error);
}

} // namespace platform
