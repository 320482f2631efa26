// A recorded run as a file: a small text format, one fact a line, so that a
// run can be read, compared and mended by hand (docs/replay.md shows one).
//
//   stickgame replay 1          the format's version
//   game 1.0                    the game that recorded it
//   atlas <64 hex digits>       the SHA-256 of the atlas it was played with
//   passes 2400                 how many passes the run lasted
//   key 12 down D               pass 12's pump brought D down (W, A, D or a
//   key 340 up D                set-1 key code 1 to 255), in pass order
//   check 400 <world> <frame>   the SHA-256 of the world's tables and of the
//   check 800 <world> <frame>   picture after pass 400, every 400 passes,
//   check 2400 <world> <frame>  and after the last pass
//   end
//
// A file is read whole and refused at its first fault, naming the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// The version this game writes, and the newest it reads.
constexpr int32_t kFormatVersion = 1;
// The passes between two checkpoints.
constexpr int64_t kCheckEvery = 400;
// The longest run a file may hold: a day of game time at 400 passes a second.
constexpr int64_t kMaxPasses = 400LL * 60 * 60 * 24;
// The longest line a file may hold, without its line break.
constexpr size_t kMaxLineLength = 200;

// One key going down or up, brought by the pump of pass `pass`.
struct KeyChange {
    int64_t pass;
    uint8_t code;
    bool down;
};

// What the world and the picture hashed to after pass `pass`.
struct Checkpoint {
    int64_t pass;
    std::string world;
    std::string frame;
};

struct Run {
    std::string game;  // the version of the game that recorded it
    std::string atlas; // the SHA-256 of its atlas file
    int64_t passes = 0;
    std::vector<KeyChange> keys;
    std::vector<Checkpoint> checks;
};

// Why a file is not a run: the line (1 on) and what is wrong with it.
struct RunProblem {
    int64_t line = 0;
    std::string what;
};

// The file's text for `run`.
std::string WriteRun(const Run& run);

// Reads `text` into `run`; false with `problem` at the first fault.
bool ReadRun(std::string_view text, Run& run, RunProblem& problem);

// A key as the file names it: "W", "A", "D" or its set-1 code in decimal.
std::string KeyName(uint8_t code);

} // namespace replay
