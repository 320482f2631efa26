// play_replay FOLDER RUN: plays the recorded run in the file RUN on the null
// backend (its fake clock) with the atlas from FOLDER, as stickgame --play
// does, and ends with its exit code: 0 when the run played in step to its
// end. Built for the browser build's tests under node, where there is no
// stickgame_null to run.
#include "app/command_line.h"
#include "app/form1.h"
#include "app/replay/session.h"
#include "directx/intialize.h"
#include "platform/null/null_system.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Plays the run; the exit code.
int Play(const std::string& folder, const std::string& file) {
    platform::NullSystem system;
    CommandLine line;
    line.mode = CommandLine::Mode::kReplay;
    line.file = file;
    replay::SessionProblem problem;
    std::string note;
    auto session = replay::Session::Open(line, folder + "/" + kAtlasFile, problem, note);
    if (!session) {
        std::fprintf(stderr, "play_replay: %s\n", problem.sentence.c_str());
        return 1;
    }
    auto window = system.MakeWindow();
    session->Hear(*window, system.Time());
    Form1 form(system, std::move(window), folder, session->Options());
    form.SetPassWatch(&session->Watch());
    form.GameWorld().Clock = &session->Ticks();
    form.Form_Load();
    const int code =
        session->End(form.GameWorld(), form.Objects().D3DDevice->Picture(), problem, note);
    if (code != 0 || !note.empty()) {
        std::fprintf(stderr, "play_replay: %s\n",
                     code != 0 ? problem.sentence.c_str() : note.c_str());
        return code != 0 ? code : 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: play_replay FOLDER RUN\n");
        return 2;
    }
    try {
        return Play(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "play_replay: %s\n", e.what());
        return 1;
    }
}
