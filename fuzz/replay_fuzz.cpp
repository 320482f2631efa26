// One fuzz input: the bytes of a replay file, read as the game reads one
// (ReadRun). A refusal must name a line of the file and say what is wrong;
// a run that is taken must hold what the game relies on when it plays it
// (keys and checkpoints in pass order, none beyond the run, the last
// checkpoint at the last pass), and must read back the same once written.
// A broken promise aborts, which the fuzzer (or the corpus replay) reports
// as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/replay/run_file.h"

namespace {

// Stops the run with a message when `ok` is false.
void Expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "replay fuzz: %s\n", what);
        std::abort();
    }
}

// What playing the run relies on.
void CheckTaken(const replay::Run& run) {
    Expect(run.passes >= 1 && run.passes <= replay::kMaxPasses, "the run's length is out of range");
    Expect(!run.checks.empty() && run.checks.back().pass == run.passes,
           "the last checkpoint is not at the last pass");
    for (size_t i = 0; i < run.keys.size(); ++i) {
        Expect(run.keys[i].pass >= 1 && run.keys[i].pass <= run.passes, "a key is outside the run");
        Expect(run.keys[i].code != 0, "a key has no code");
        Expect(i == 0 || run.keys[i - 1].pass <= run.keys[i].pass, "keys are out of order");
    }
    for (size_t i = 1; i < run.checks.size(); ++i) {
        Expect(run.checks[i - 1].pass < run.checks[i].pass, "checkpoints are out of order");
    }
    replay::Run again;
    replay::RunProblem problem;
    const std::string text = replay::WriteRun(run);
    Expect(replay::ReadRun(text, again, problem), "a run written does not read back");
    Expect(replay::WriteRun(again) == text, "a run read back is not the run written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    replay::Run run;
    replay::RunProblem problem;
    if (replay::ReadRun(text, run, problem)) {
        CheckTaken(run);
    } else {
        Expect(problem.line >= 1 && !problem.what.empty(), "a refusal names no line or no fault");
    }
    return 0;
}
