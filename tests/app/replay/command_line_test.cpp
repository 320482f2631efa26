#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args;
    CommandLine::Mode mode;
    const char* file;
    double speed;
};

// The command lines the game takes, in any order. (Those it refuses are
// tried through the game itself, in tests/replays/bad_files.sh.)
TEST(CommandLine, ReadsWhatItTakes) {
    using Mode = CommandLine::Mode;
    const Case cases[] = {
        {{}, Mode::kGame, "", 1},
        {{"--record", "run.replay"}, Mode::kRecord, "run.replay", 1},
        {{"--play", "été.replay"}, Mode::kReplay, "été.replay", 1},
        {{"--speed", "0.25", "--play", "r"}, Mode::kReplay, "r", 0.25},
        {{"--play", "r", "--speed", "8"}, Mode::kReplay, "r", 8},
        {{"--help"}, Mode::kHelp, "", 1},
        {{"--record", "r", "-h"}, Mode::kHelp, "r", 1},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string problem;
        ASSERT_TRUE(ReadCommandLine(c.args, line, problem)) << problem;
        EXPECT_EQ(line.mode, c.mode) << problem;
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.speed, c.speed);
    }
}

} // namespace
