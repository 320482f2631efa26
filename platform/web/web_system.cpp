#include "platform/web/web_system.h"

#include <stdexcept>

#include "platform/web/page_calls.h"
#include "platform/web/task_time.h"
#include "platform/web/web_window.h"

namespace platform {

namespace {

constexpr int32_t kMaxFolderBytes = 4096;

} // namespace

// The page is there with its scripts, or the backend cannot run.
std::unique_ptr<System> StartSystem(DisplayLostHandler /*onDisplayLost*/, StartProblem& problem) {
    if (stickgame_web_has_page() == 0) {
        problem.detail = "the page lacks its scripts (page.js, files.js)";
        problem.kind = StartProblem::Kind::kNoDisplay;
        return nullptr;
    }
    return std::make_unique<WebSystem>();
}

std::unique_ptr<Window> WebSystem::CreateMainWindow(std::string& error) {
    return WebWindow::Create(clock_, error);
}

std::string WebSystem::ProgramFolder() {
    std::string folder(kMaxFolderBytes, '\0');
    const int length = stickgame_web_folder(folder.data(), kMaxFolderBytes);
    if (length <= 0 || length >= kMaxFolderBytes) {
        throw std::runtime_error("Cannot find the program's folder: the page's address is " +
                                 std::string(length <= 0 ? "empty" : "too long"));
    }
    folder.resize(static_cast<size_t>(length));
    return folder;
}

bool WebSystem::DesktopMode(const Window& /*window*/, DisplayMode& mode, std::string& error) {
    int32_t width = 0;
    int32_t height = 0;
    stickgame_web_screen(&width, &height);
    if (width <= 0 || height <= 0) {
        error = "the page's screen has no size (" + std::to_string(width) + " x " +
                std::to_string(height) + ")";
        return false;
    }
    mode = DisplayMode{width, height, 0};
    return true;
}

MessageBoxProblem WebSystem::ShowMessageBox(Window* /*owner*/, const std::string& title,
                                            const std::string& text) {
    stickgame_web_message(title.c_str(), text.c_str());
    task_time::Forget();
    return {};
}

// The report is broken into lines for a message box, at spaces only (its own
// line breaks are escapes); the page's panel wraps it to its own width, so
// each single break goes back to a space and the paragraphs stay.
MessageBoxProblem WebSystem::ShowErrorReport(const std::string& title, const std::string& text) {
    std::string unwrapped = text;
    for (size_t i = 0; i < unwrapped.size(); ++i) {
        const bool paragraph = (i + 1 < unwrapped.size() && unwrapped[i + 1] == '\n') ||
                               (i > 0 && unwrapped[i - 1] == '\n');
        if (unwrapped[i] == '\n' && !paragraph) {
            unwrapped[i] = ' ';
        }
    }
    stickgame_web_report(title.c_str(), unwrapped.c_str());
    return {};
}

} // namespace platform
