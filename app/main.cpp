// stickgame: a stick figure walks (A, D) and jumps (W) over square blocks.
// main makes sure the standard streams are safe to write to (where there are
// none, as for a Windows program started from Explorer, a report goes only
// into the message box), starts the platform, makes the main window and runs
// its load handler, which returns when the window is closed. An error that
// nothing caught ends the program with a report and a non-zero exit code.
// With --record or --play (app/command_line.h) the run is recorded or played
// back (app/replay/session.h); a command line it does not take ends it with
// exit code 2.
#include "app/command_line.h"
#include "app/form1.h"
#include "app/replay/session.h"
#include "app/report.h"
#include "directx/intialize.h"
#include "platform/system/standard_streams.h"
#include "platform/system/system.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The descriptors a run holds beyond the standard three at most: the display
// connections SDL opens on X11, the one the window's keys come on there, and
// the picture file while it is read. (The
// game controllers' watch takes two more where it can; without them the
// controllers are looked at instead of waited on.)
constexpr int kDescriptorsNeeded = 4;

// The system running, for the report when the display fails mid-game.
platform::System* runningSystem = nullptr;

// The report when the display fails the game mid-game, with its message box
// while the display still answers; ends the process.
void ReportDisplayLost(const platform::DisplayLoss& loss) {
    if (loss.DisplayAnswers()) {
        ReportFatal(runningSystem, SentenceFor(loss), loss.detail);
    } else {
        ReportOnStderr(SentenceFor(loss), loss.detail);
    }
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

// Runs Form1's load handler; 0 when the player closed the window. It lets no
// exception out (noexcept, as RunGame), so the calls down to the game's loop
// are plain ones: in the browser a call that might throw goes out to the page
// and back, and these are made again each time the loop resumes in a frame.
int RunForm(platform::System& system, Form1& form) noexcept {
    try {
        form.Form_Load();
        return 0;
    } catch (const std::exception& e) {
        ReportFatal(&system, SentenceFor(e, form.Started()), e.what());
        return 1;
    }
}

// Says `note` where the player reads it: on stderr, or where nobody reads
// stderr (the browser, a Windows program started from a shortcut), in a
// message box.
void SayNote(platform::System& system, const std::string& note) {
    if (note.empty()) {
        return;
    }
    if (platform::HasStandardError()) {
        platform::WriteStandardError(note + "\n");
        return;
    }
    // With neither stderr nor a box to show it in, there is nowhere left to say it.
    if (!system.ShowMessageBox(nullptr, kAppTitle, note).Shown()) {
        return;
    }
}

// The replay the command line asks for, before the window is made: null
// with the refusal reported, or for no replay (`refused` tells).
std::unique_ptr<replay::Session> OpenReplay(platform::System& system, const CommandLine& line,
                                            const std::string& folder, bool& refused) {
    refused = false;
    if (line.mode != CommandLine::Mode::kRecord && line.mode != CommandLine::Mode::kReplay) {
        return nullptr;
    }
    replay::SessionProblem problem;
    std::string note;
    std::unique_ptr<replay::Session> session =
        replay::Session::Open(line, folder + platform::kPathSeparator + kAtlasFile, problem, note);
    if (!session) {
        ReportFatal(&system, problem.sentence, problem.detail);
        refused = true;
    } else {
        SayNote(system, note);
    }
    return session;
}

// Runs the form with the replay, then ends the replay: its exit code.
int RunReplay(platform::System& system, Form1& form, replay::Session& session) {
    form.SetPassWatch(&session.Watch());
    form.GameWorld().Clock = &session.Ticks();
    const int code = RunForm(system, form);
    if (code != 0) {
        return code;
    }
    replay::SessionProblem problem;
    std::string note;
    const int ended =
        session.End(form.GameWorld(), form.Objects().D3DDevice->Picture(), problem, note);
    if (ended != 0) {
        ReportFatal(&system, problem.sentence, problem.detail);
    } else if (!note.empty()) {
        SayNote(system, note);
    } else if (!platform::HasStandardError()) {
        SayNote(system, session.Summary()); // a terminal has the exit code
    }
    return ended;
}

// Makes Form1 and runs it; 0 when the player closed the window.
int RunGame(platform::System& system, const CommandLine& line) noexcept {
    try {
        std::string folder;
        try {
            folder = system.ProgramFolder();
        } catch (const std::exception& e) {
            ReportStartFailure(&system, "it cannot find the folder it was started from", e.what());
            return 1;
        }
        bool refused = false;
        std::unique_ptr<replay::Session> session = OpenReplay(system, line, folder, refused);
        if (refused) {
            return 1;
        }
        std::string error;
        std::unique_ptr<platform::Window> window = system.CreateMainWindow(error);
        if (!window) {
            ReportStartFailure(&system, "its window could not be made", error);
            return 1;
        }
        if (!session) {
            Form1 form(system, std::move(window), folder);
            return RunForm(system, form);
        }
        session->Hear(*window, system.Time());
        Form1 form(system, std::move(window), folder, session->Options());
        return RunReplay(system, form, *session);
    } catch (const std::exception& e) {
        ReportFatal(&system, SentenceFor(e, false), e.what());
        return 1;
    }
}

// Says why the command line is refused, with the usage: on stderr, or where
// nobody reads stderr (a Windows program started from a shortcut), in a
// message box.
void RefuseCommandLine(const std::string& refusal) {
    const std::string text = std::string(kAppTitle) + ": " + refusal + "\n" + Usage();
    if (platform::HasStandardError()) {
        platform::WriteStandardError(text);
        return;
    }
    platform::StartProblem problem;
    std::unique_ptr<platform::System> system = platform::StartSystem(ReportDisplayLost, problem);
    // With neither stderr nor a box to show it in, there is nowhere left to say it.
    if (system && !system->ShowMessageBox(nullptr, kAppTitle, text).Shown()) {
        return;
    }
}

} // namespace

int main(int argc, char** argv) {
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
    std::vector<std::string> arguments;
    std::string refusal;
    if (!platform::ProgramArguments(argc, argv, arguments, refusal)) {
        ReportOnStderr(CannotStart("it cannot read its command line"), refusal);
        return 1;
    }
    CommandLine line;
    if (!ReadCommandLine(arguments, line, refusal)) {
        RefuseCommandLine(refusal);
        return 2;
    }
    if (line.mode == CommandLine::Mode::kHelp) {
        std::cout << Usage();
        return 0;
    }
    platform::StartProblem problem;
    std::unique_ptr<platform::System> system = platform::StartSystem(ReportDisplayLost, problem);
    if (!system) {
        ReportStartFailure(nullptr, StartFailure(problem.kind), problem.detail);
        return 1;
    }
    runningSystem = system.get();
    const int code = RunGame(*system, line);
    runningSystem = nullptr;
    system.reset();
    return code;
}
