/*
 * Turns the argument words into a CommandLine, or into one sentence saying why they are refused.
 * ReadCommandLine walks the list with an index that it shares with Option and Value, which move it
 * over each word they use up. The speed stays text until the walk is done, so --speed may stand
 * before or after --play.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A speed from 0.25 to 8, or 0.
double Speed(const std::string& word) {
    char* end = nullptr;
    errno = 0;
    const double speed = word.empty() ? 0 : std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "2x" leaves `end` short of the word's
    // end and is refused. The range tests are negated because "nan" parses whole yet fails every
    // comparison. 0 can mean refusal since it lies below kSlowestSpeed.
    if (word.empty() || errno != 0 || end != word.c_str() + word.size() ||
        !(speed >= kSlowestSpeed) || !(speed <= kFastestSpeed)) {
        return 0;
    }
    return speed;
}

// Takes the value after option `args[i]`, moving `i` past it.
bool Value(const std::vector<std::string>& args, size_t& i, std::string& value,
           std::string& problem) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = args[i] + " needs a file's name after it.";
        return false;
    }
    // Leaves `i` on the value, not after it; the loop's own ++i then reaches the next option.
    value = args[++i];
    return true;
}

// One option and what follows it.
bool Option(const std::vector<std::string>& args, size_t& i, CommandLine& line, std::string& speed,
            std::string& problem) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
        line.mode = CommandLine::Mode::kHelp;
        return true;
    }
    if (arg == "--record" || arg == "--play") {
        // Refuses the same option given twice as well, so `file` is not overwritten by a second
        // name.
        if (line.mode == CommandLine::Mode::kRecord || line.mode == CommandLine::Mode::kReplay) {
            problem = "--record and --play go one at a time.";
            return false;
        }
        line.mode = arg == "--record" ? CommandLine::Mode::kRecord : CommandLine::Mode::kReplay;
        return Value(args, i, line.file, problem);
    }
    if (arg == "--speed") {
        if (i + 1 >= args.size()) {
            problem = "--speed needs a number after it, from 0.25 to 8.";
            return false;
        }
        speed = args[++i];
        return true;
    }
    problem = "\"" + arg + "\" is not an option stickgame knows.";
    return false;
}

} // namespace

bool ReadCommandLine(const std::vector<std::string>& args, CommandLine& line,
                     std::string& problem) {
    // Starts from the defaults, whatever the caller passed in. After a refusal `line` may be
    // partly filled.
    line = CommandLine{};
    std::string speed;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!Option(args, i, line, speed, problem)) {
            return false;
        }
    }
    if (line.mode == CommandLine::Mode::kHelp || speed.empty()) {
        return true;
    }
    // Can be judged only now, with every option read and the mode settled.
    if (line.mode != CommandLine::Mode::kReplay) {
        problem = "--speed is for a run played back with --play.";
        return false;
    }
    line.speed = Speed(speed);
    if (line.speed == 0) {
        problem = "the speed \"" + speed + "\" is not a number from 0.25 to 8.";
        return false;
    }
    return true;
}

std::string Usage() {
    // The limits are spelled out here and in the messages above, so a change to kSlowestSpeed or
    // kFastestSpeed must be made in those texts too.
    return "usage: stickgame [--record FILE | --play FILE [--speed N]]\n"
           "  (no option)     play: A and D walk, W jumps\n"
           "  --record FILE   play, and write the run to FILE when the window closes\n"
           "  --play FILE     play FILE's run back in the window; the keys only close it\n"
           "  --speed N       play it back N times as fast, from 0.25 to 8\n"
           "  --help          show this\n";
}
