// stickgame: a stick figure walks (A, D) and jumps (W) over square blocks.
// main makes sure the standard streams exist, starts the platform, makes the
// main window and runs its load handler, which returns when the window is
// closed. An error that nothing caught ends the program with a report and a
// non-zero exit code.
#include "app/form1.h"
#include "app/report.h"
#include "app/streams.h"
#include "platform/window/display_lost.h"
#include "platform/window/program_folder.h"
#include "platform/window/startup.h"

#include <exception>
#include <memory>
#include <unistd.h>

namespace {

// The report when the display goes away mid-game; ends the process.
void ReportDisplayLost(const char* detail) {
    ReportOnStderr(Stopped("the display connection was lost"), detail);
    _exit(1);
}

// Reports a failure whose plain cause is `usual`, unless the process has run
// out of file descriptors, which makes everything fail.
void ReportStartFailure(const std::string& usual, const std::string& detail) {
    const std::string shortage = DescriptorShortage(1);
    if (shortage.empty()) {
        ReportFatal(CannotStart(usual), detail);
    } else {
        ReportFatal(CannotStart("too many files are open"), shortage + "; " + detail);
    }
}

// Runs Form1's load handler; 0 when the player closed the window.
int RunForm(Form1& form) {
    try {
        form.Form_Load();
        return 0;
    } catch (const std::exception& e) {
        ReportFatal(SentenceFor(e, form.Started()), e.what());
        return 1;
    }
}

// Makes Form1 and runs it; 0 when the player closed the window.
int RunGame() {
    try {
        std::string error;
        std::unique_ptr<platform::Window> window = platform::Window::Create(error);
        if (!window) {
            ReportStartFailure("its window could not be made", error);
            return 1;
        }
        std::string folder;
        try {
            folder = platform::ProgramFolder();
        } catch (const std::exception& e) {
            ReportStartFailure("it cannot find the folder it was started from", e.what());
            return 1;
        }
        Form1 form(std::move(window), folder);
        return RunForm(form);
    } catch (const std::exception& e) {
        ReportFatal(SentenceFor(e, false), e.what());
        return 1;
    }
}

} // namespace

int main() {
    if (!OpenClosedStandardStreams()) {
        return 1; // nowhere to report to
    }
    const std::string shortage = DescriptorShortage(kDescriptorsNeeded);
    if (!shortage.empty()) {
        ReportOnStderr(CannotStart("too many files are open"), shortage);
        return 1;
    }
    platform::SetDisplayLostHandler(ReportDisplayLost);
    const std::string problem = platform::StartPlatform();
    if (!problem.empty()) {
        ReportStartFailure(platform::DisplayMissing() ? "there is no display to show its window on"
                                                      : "the system refused what it needs to run",
                           problem);
        return 1;
    }
    const int code = RunGame();
    platform::StopPlatform();
    return code;
}
