// stickgame: a stick figure walks (A, D) and jumps (W) over square blocks.
// main starts the platform, makes the main window and runs its load handler,
// which returns when the window is closed. An error that nothing caught ends
// the program with a report and a non-zero exit code.
#include "app/form1.h"
#include "app/report.h"
#include "platform/system/system.h"

#include <exception>
#include <memory>

namespace {

// Makes Form1 and runs it; 0 when the player closed the window.
int RunGame(platform::System& system) {
    try {
        std::string error;
        std::unique_ptr<platform::Window> window = system.CreateMainWindow(error);
        if (!window) {
            ReportFatal(&system, "the window could not be created: " + error);
            return 1;
        }
        Form1 form(system, std::move(window), system.ProgramFolder());
        form.Form_Load();
        return 0;
    } catch (const std::exception& e) {
        ReportFatal(&system, e.what());
        return 1;
    }
}

} // namespace

int main() {
    std::string problem;
    std::unique_ptr<platform::System> system = platform::StartSystem(problem);
    if (!system) {
        ReportFatal(nullptr, problem);
        return 1;
    }
    const int code = RunGame(*system);
    system.reset();
    return code;
}
