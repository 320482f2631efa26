// stickgame: a stick figure walks (A, D) and jumps (W) over square blocks.
// main makes sure the standard streams are safe to write to (where there are
// none, as for a Windows program started from Explorer, a report goes only
// into the message box), starts the platform, makes the main window and runs
// its load handler, which returns when the window is closed. An error that
// nothing caught ends the program with a report and a non-zero exit code.
#include "app/form1.h"
#include "app/report.h"
#include "platform/system/standard_streams.h"
#include "platform/system/system.h"

#include <cstdlib>
#include <exception>
#include <memory>

namespace {

// The descriptors a run holds beyond the standard three at most: the display
// connections SDL opens on X11 and the picture file while it is read. (The
// game controllers' watch takes two more where it can; without them the
// controllers are looked at instead of waited on.)
constexpr int kDescriptorsNeeded = 3;

// The report when the display goes away mid-game; ends the process.
void ReportDisplayLost(const char* detail) {
    ReportOnStderr(Stopped("the display connection was lost"), detail);
    std::_Exit(1);
}

// Reports a failure whose plain cause is `usual`, unless the process has run
// out of file descriptors, which makes everything fail.
void ReportStartFailure(platform::System* system, const std::string& usual,
                        const std::string& detail) {
    const std::string shortage = platform::DescriptorShortage(1);
    if (shortage.empty()) {
        ReportFatal(system, CannotStart(usual), detail);
    } else {
        ReportFatal(system, CannotStart("too many files are open"), shortage + "; " + detail);
    }
}

// Runs Form1's load handler; 0 when the player closed the window.
int RunForm(platform::System& system, Form1& form) {
    try {
        form.Form_Load();
        return 0;
    } catch (const std::exception& e) {
        ReportFatal(&system, SentenceFor(e, form.Started()), e.what());
        return 1;
    }
}

// Makes Form1 and runs it; 0 when the player closed the window.
int RunGame(platform::System& system) {
    try {
        std::string error;
        std::unique_ptr<platform::Window> window = system.CreateMainWindow(error);
        if (!window) {
            ReportStartFailure(&system, "its window could not be made", error);
            return 1;
        }
        std::string folder;
        try {
            folder = system.ProgramFolder();
        } catch (const std::exception& e) {
            ReportStartFailure(&system, "it cannot find the folder it was started from", e.what());
            return 1;
        }
        Form1 form(system, std::move(window), folder);
        return RunForm(system, form);
    } catch (const std::exception& e) {
        ReportFatal(&system, SentenceFor(e, false), e.what());
        return 1;
    }
}

} // namespace

int main() {
    if (!platform::OpenClosedStandardStreams()) {
        return 1; // a closed descriptor could not be filled: any file opened would take it
    }
    if (!platform::HasStandardError()) {
        LeaveStderrOut();
    }
    const std::string shortage = platform::DescriptorShortage(kDescriptorsNeeded);
    if (!shortage.empty()) {
        ReportOnStderr(CannotStart("too many files are open"), shortage);
        return 1;
    }
    platform::StartProblem problem;
    std::unique_ptr<platform::System> system = platform::StartSystem(ReportDisplayLost, problem);
    if (!system) {
        ReportStartFailure(nullptr, StartFailure(problem.kind), problem.detail);
        return 1;
    }
    const int code = RunGame(*system);
    system.reset();
    return code;
}
