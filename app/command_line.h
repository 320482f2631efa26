// What the program is asked to do by its command line. Without arguments it
// is the game as it always was; besides that it records a run to a file or
// plays one back from it.
//
//   stickgame                     play
//   stickgame --record FILE       play, and write the run to FILE on closing
//   stickgame --play FILE         play FILE's run back (--speed N: 0.25 to 8
//                                 times as fast)
//   stickgame --help              say so
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum class Mode { kGame, kRecord, kReplay, kHelp };
    Mode mode = Mode::kGame;
    std::string file; // the run's file, UTF-8
    double speed = 1; // playback's speed, 0.25 to 8
};

// The fastest and slowest a run plays back.
constexpr double kSlowestSpeed = 0.25;
constexpr double kFastestSpeed = 8;

// Reads the arguments after the program's name; false with `problem`, a
// sentence saying what was wrong, for a command line it does not take.
bool ReadCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& problem);

// How to run the program, for --help and after a refused command line.
std::string Usage();
