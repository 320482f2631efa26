// stickgame: a stick figure walks (A, D) and jumps (W) over square blocks.
// main starts the platform, makes the main window and runs its load handler,
// which returns when the window is closed. An error that nothing caught ends
// the program with a report and a non-zero exit code.
#include "app/form1.h"
#include "app/report.h"
#include "platform/window/program_folder.h"
#include "platform/window/startup.h"

#include <exception>
#include <memory>

namespace {

// Makes Form1 and runs it; 0 when the player closed the window.
int RunGame() {
    try {
        std::string error;
        std::unique_ptr<platform::Window> window = platform::Window::Create(error);
        if (!window) {
            ReportFatal("the window could not be created: " + error);
            return 1;
        }
        Form1 form(std::move(window), platform::ProgramFolder());
        form.Form_Load();
        return 0;
    } catch (const std::exception& e) {
        ReportFatal(e.what());
        return 1;
    }
}

} // namespace

int main() {
    const std::string problem = platform::StartPlatform();
    if (!problem.empty()) {
        ReportFatal(problem);
        return 1;
    }
    const int code = RunGame();
    platform::StopPlatform();
    return code;
}
