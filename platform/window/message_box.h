// A modal message box with one OK button.
#pragma once

#include <string>

namespace platform {

class Window;

// Called on the main thread (e.g. by an event sink inside the message pump).
// Shows `text` under `title`, owned by `owner` (may be null), and returns once
// the user presses OK. Returns "" when shown, or the reason it could not be.
// A headless owner records the message instead (Window::MessagesShown).
std::string ShowMessageBox(Window* owner, const std::string& title, const std::string& text);

} // namespace platform
