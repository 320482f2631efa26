// make_replay FOLDER SCRIPT OUT: records a run on the null backend (its fake
// clock) through the game's own recording (--record's session), with the
// atlas from FOLDER, the keys pressed as SCRIPT says, and writes it to OUT.
// SCRIPT holds "passes N" (the window is asked to close before pass N's
// pump) and lines "press P KEY" or "release P KEY" (KEY one of W A D) in
// pass order, each set up to come in pass P's time. Lines starting with #
// are notes. The loop runs every pass (see NoRests).
#include "app/command_line.h"
#include "app/form1.h"
#include "app/replay/session.h"
#include "directx/intialize.h"
#include "platform/null/null_system.h"
#include "platform/system/key_codes.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The session's watch with the loop kept from resting. Each step below is
// timed from the clock at a pass, and a rest moves that clock (the passes
// after it run when the key that ended it came, not at the next refresh):
// a loop that rests would press the same script's keys at other passes. The
// corpus was recorded by a loop that ran every pass, so this one does too.
class NoRests final : public PassWatch {
  public:
    explicit NoRests(PassWatch& watch) : watch_(watch) {}

    bool AllowsRests() const override { return false; }
    void BeforePump(int64_t pass, const game::World& world,
                    std::span<const uint32_t> picture) override {
        watch_.BeforePump(pass, world, picture);
    }
    bool AfterPump(int64_t pass, const game::World& world,
                   std::span<const uint32_t> picture) override {
        return watch_.AfterPump(pass, world, picture);
    }

  private:
    PassWatch& watch_;
};

struct Step {
    int64_t pass;
    uint8_t code;
    bool down;
};

struct Script {
    int64_t passes = 0;
    std::vector<Step> steps;
};

uint8_t CodeOf(const std::string& key) {
    return key == "W"   ? platform::DIK_W
           : key == "A" ? platform::DIK_A
           : key == "D" ? platform::DIK_D
                        : 0;
}

// The script at `path`, or false naming the line it could not read.
bool ReadScript(const std::string& path, Script& script) {
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string word, key;
        int64_t pass = 0;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        words >> word >> pass;
        if (word == "passes" && pass > 1) {
            script.passes = pass;
            continue;
        }
        words >> key;
        const bool press = word == "press";
        if ((!press && word != "release") || CodeOf(key) == 0 || pass < 1 ||
            (!script.steps.empty() && pass < script.steps.back().pass)) {
            std::fprintf(stderr, "make_replay: %s, line %d: cannot read \"%s\"\n", path.c_str(),
                         number, line.c_str());
            return false;
        }
        script.steps.push_back({pass, CodeOf(key), press});
    }
    if (!in.eof() || script.passes == 0) {
        std::fprintf(stderr, "make_replay: %s has no \"passes N\" line or could not be read\n",
                     path.c_str());
        return false;
    }
    return true;
}

// Whether the run written to `out` holds a key change for every step of the
// script: a key lost on the way would make a run that tests less than its
// script says.
bool HoldsEveryStep(const std::string& out, const Script& script) {
    std::ifstream in(out, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    replay::Run run;
    replay::RunProblem problem;
    if (!replay::ReadRun(text, run, problem)) {
        std::fprintf(stderr, "make_replay: %s, line %lld: %s\n", out.c_str(),
                     static_cast<long long>(problem.line), problem.what.c_str());
        return false;
    }
    if (run.keys.size() != script.steps.size()) {
        std::fprintf(stderr, "make_replay: the run holds %zu key changes, the script %zu steps\n",
                     run.keys.size(), script.steps.size());
        return false;
    }
    return true;
}

// Plays the script through a recording session; the exit code.
int Record(const std::string& folder, const Script& script, const std::string& out) {
    platform::NullSystem system;
    CommandLine line;
    line.mode = CommandLine::Mode::kRecord;
    line.file = out;
    replay::SessionProblem problem;
    std::string note;
    auto session = replay::Session::Open(line, folder + "/" + kAtlasFile, problem, note);
    if (!session) {
        std::fprintf(stderr, "make_replay: %s\n", problem.sentence.c_str());
        return 1;
    }
    auto window = system.MakeWindow();
    platform::NullWindow& host = *window;
    session->Hear(host, system.Time());
    Form1 form(system, std::move(window), folder, session->Options());
    NoRests watch(session->Watch());
    form.SetPassWatch(&watch);
    form.GameWorld().Clock = &session->Ticks();
    size_t next = 0;
    form.SetPassHook([&](int64_t) {
        const int64_t pass = form.Objects().D3DDevice->Passes();
        // The next pass's steps are set up once the pass of those before
        // them has come (one pass's at a time, as a player presses them),
        // to come in that pass's time.
        if (next < script.steps.size() && (next == 0 || script.steps[next - 1].pass <= pass)) {
            const int64_t due = script.steps[next].pass;
            const int64_t wait = due > pass ? 2500 * (due - pass - 1) : 0;
            const auto at = system.Time().Now() + std::chrono::microseconds(wait);
            while (next < script.steps.size() && script.steps[next].pass == due) {
                host.PressKeyAt(script.steps[next].code, script.steps[next].down, at);
                ++next;
            }
        }
        if (pass + 1 >= script.passes) {
            host.RequestClose();
        }
    });
    form.Form_Load();
    const int code =
        session->End(form.GameWorld(), form.Objects().D3DDevice->Picture(), problem, note);
    if (code != 0) {
        std::fprintf(stderr, "make_replay: %s\n", problem.sentence.c_str());
        return code;
    }
    return HoldsEveryStep(out, script) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Script script;
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_replay FOLDER SCRIPT OUT\n");
        return 2;
    }
    if (!ReadScript(argv[2], script)) {
        return 2;
    }
    try {
        return Record(argv[1], script, argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_replay: %s\n", e.what());
        return 1;
    }
}
