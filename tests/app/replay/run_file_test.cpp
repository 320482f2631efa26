/*
 * Checks the text form of a recorded run from both sides: a run built in memory must survive
 * writing and reading, and faulty texts must be refused at the right line. SampleRun feeds the two
 * tests that expect success, while the refusals use texts put together by hand. The tests share
 * only constants, so their order does not matter.
 */
#include "app/replay/run_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using replay::ReadRun;

using replay::RunProblem;

// The two differ so that a reader swapping a checkpoint's fields would write back other text.
const std::string kWorld(64, 'a');
const std::string kFrame(64, 'b');

replay::Run SampleRun() {
    replay::Run run;
    run.game = "1.0";
    run.atlas = std::string(64, 'c');
    // The last pass needs a checkpoint of its own, so 801 appears again in the checks below, right
    // after 800.
    run.passes = 801;
    run.keys = {{12, 17, true}, {12, 32, true}, {340, 17, false}, {700, 200, true}};
    run.checks = {{400, kWorld, kFrame}, {800, kFrame, kWorld}, {801, kWorld, kWorld}};
    return run;
}

// What is written reads back as it was, keys by name or by code.
TEST(RunFile, ReadsBackWhatItWrites) {
    const replay::Run run = SampleRun();
    const std::string text = replay::WriteRun(run);
    EXPECT_NE(text.find("key 12 down W\nkey 12 down D\n"), std::string::npos);
    EXPECT_NE(text.find("key 700 down 200\n"), std::string::npos);
    replay::Run read;
    RunProblem problem;
    ASSERT_TRUE(ReadRun(text, read, problem)) << problem.line << ": " << problem.what;
    EXPECT_EQ(replay::WriteRun(read), text);
    ASSERT_EQ(read.keys.size(), 4u);
    EXPECT_EQ(read.keys[3].code, 200);
    EXPECT_EQ(read.checks.back().pass, 801);
}

// A file edited on Windows keeps its carriage returns and still reads.
TEST(RunFile, ReadsLinesEndedWithCarriageReturns) {
    std::string text = replay::WriteRun(SampleRun());
    // The insert moves the newline from at to at + 1, so the search resumes at at + 2; from at + 1
    // it would find the same newline for ever.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, "\r");
    }
    replay::Run read;
    RunProblem problem;
    EXPECT_TRUE(ReadRun(text, read, problem)) << problem.line << ": " << problem.what;
}

struct Fault {
    const char* name;
    std::string text;
    int64_t line;
    const char* words;
};

// The faults of the order of a file's parts, with the line named.
TEST(RunFile, RefusesPartsOutOfPlaceNamingTheLine) {
    const std::string head =
        "stickgame replay 1\ngame 1.0\natlas " + std::string(64, 'c') + "\npasses 800\n";
    const std::string check = "check 800 " + kWorld + " " + kFrame + "\n";
    const Fault faults[] = {
        {"no checkpoint at the end", head + "check 400 " + kWorld + " " + kFrame + "\nend\n", 6,
         "without its checkpoint at its last pass, 800"},
        {"a key after the checkpoints", head + check + "key 5 down W\nend\n", 6,
         "key changes come first"},
        {"more after the end", head + check + "end\nkey 5 down W\n", 7, "more after \"end\""},
        {"checkpoints twice at a pass", head + check + check + "end\n", 6, "one a pass"},
        {"a header line missing", "stickgame replay 1\ngame 1.0\npasses 800\n", 3,
         "\"atlas ...\" was expected"},
        {"a run of no passes",
         "stickgame replay 1\ngame 1.0\natlas " + std::string(64, 'c') + "\npasses 0\n", 4,
         "must be 1 to"},
        {"an unknown line", head + "jump 5\n", 5, "\"jump\" begins no line"},
        {"another kind of file", "P6\n640 480\n", 1, "not a stickgame replay"},
        {"no text at all", "", 1, "the file is empty"},
        {"the header cut short", "stickgame replay 1\ngame 1.0\n", 3,
         "ends where its \"atlas\" line should be"},
    };
    for (const Fault& fault : faults) {
        replay::Run run;
        RunProblem problem;
        EXPECT_FALSE(ReadRun(fault.text, run, problem)) << fault.name;
        EXPECT_EQ(problem.line, fault.line) << fault.name;
        EXPECT_NE(problem.what.find(fault.words), std::string::npos)
            << fault.name << ": " << problem.what;
    }
}

} // namespace
