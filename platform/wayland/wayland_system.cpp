#include "platform/wayland/wayland_system.h"

#include <stdexcept>
#include <vector>

#include "platform/desktop/stop_signals.h"
#include "platform/message_box/sdl_message_box.h"
#include "platform/posix/executable_folder.h"
#include "platform/wayland/wayland_window.h"

namespace platform {

// Connects to the compositor and catches the stop signals, or says why not.
std::unique_ptr<System> StartWaylandSystem(DisplayLostHandler onDisplayLost,
                                           StartProblem& problem) {
    std::unique_ptr<WaylandConnection> connection =
        WaylandConnection::Connect(onDisplayLost, problem);
    if (connection == nullptr) {
        return nullptr;
    }
    problem.detail = CatchStopSignals();
    if (!problem.detail.empty()) {
        return nullptr;
    }
    return std::make_unique<WaylandSystem>(std::move(connection));
}

WaylandSystem::WaylandSystem(std::unique_ptr<WaylandConnection> connection)
    : connection_(std::move(connection)) {}

// The stop signals' old handlers back; the connection closes after.
WaylandSystem::~WaylandSystem() {
    ReleaseStopSignals();
}

// The hidden window on the steady clock.
std::unique_ptr<Window> WaylandSystem::CreateMainWindow(std::string& error) {
    return WaylandWindow::Create(clock_, *connection_, error);
}

// The executable's folder.
std::string WaylandSystem::ProgramFolder() {
    std::string problem;
    std::string folder = ExecutableFolder(problem);
    if (folder.empty()) {
        throw std::runtime_error("Cannot find the program's folder: " + problem);
    }
    return folder;
}

// The current mode of the output the window is on (before it is on any,
// the first output's), as it last said.
bool WaylandSystem::DesktopMode(const Window& window, DisplayMode& mode, std::string& error) {
    const WaylandOutputs& outputs = connection_->Outputs();
    const auto* own = dynamic_cast<const WaylandWindow*>(&window);
    const OutputState* output = outputs.StateOf(own != nullptr ? own->OutputName() : 0);
    const std::vector<uint32_t> ready = outputs.Ready();
    if (output == nullptr && !ready.empty()) {
        output = outputs.StateOf(ready.front());
    }
    if (output == nullptr || output->width <= 0 || output->height <= 0) {
        error = "the Wayland compositor at " + connection_->Name() +
                " announced no output with a current mode";
        return false;
    }
    mode = DisplayMode{output->width, output->height, (output->refreshMilliHertz + 500) / 1000};
    return true;
}

// Wayland has no message box of its own: the desktop's box needs no window
// of ours (zenity's where Wayland is alone, its own where X11 is reachable).
MessageBoxProblem WaylandSystem::ShowMessageBox(Window* /*owner*/, const std::string& title,
                                                const std::string& text) {
    return ShowSdlMessageBox(title, text);
}

// From now on SIGINT and SIGTERM end the program at once.
void WaylandSystem::ReleaseStopRequests() {
    ReleaseStopSignals();
}

} // namespace platform
