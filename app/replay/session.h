// A run recorded (--record) or played back (--play), from the command line
// to the exit code. Everything that can be refused is refused before the
// window opens: a file that cannot be read or is no run (naming the file and
// the line), a file that cannot be written; another atlas than the run's is
// said then, and only the world is compared.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/pass_watch.h"
#include "app/replay/player.h"
#include "app/replay/recorder.h"
#include "app/replay/run_keys.h"
#include "platform/directx8/directx8.h"
#include "platform/system/window.h"

namespace replay {

// Why a session cannot go on: the sentence a player reads and the detail.
struct SessionProblem {
    std::string sentence;
    std::string detail;
};

class Session {
  public:
    // For a command line that records or plays back, with the atlas at
    // `atlasPath`: null with `problem` when it cannot go ahead. `note` is
    // what a player should hear before it starts (another atlas), or "".
    static std::unique_ptr<Session> Open(const CommandLine& line, const std::string& atlasPath,
                                         SessionProblem& problem, std::string& note);

    // Once the window is made: the keys between its pump and the keyboard.
    // The window and the clock must outlive the session's use.
    void Hear(platform::Window& window, platform::Clock& clock);

    // How the platform runs the game for it (after Hear).
    platform::PlatformOptions Options() const;
    PassWatch& Watch();
    game::TickSource& Ticks();

    // After the loop, with the world and the picture as it left them: the
    // run written, or how the playback ended. The exit code: 0, or 1 with
    // `problem`; `note` says how a playback stopped short, or "".
    int End(const game::World& world, std::span<const uint32_t> picture, SessionProblem& problem,
            std::string& note);

    // After End returned 0 with no note: how the session ended, for a player
    // who has no terminal to see the exit code in ("the replay ... played in
    // step", "the run was recorded to ...").
    const std::string& Summary() const { return summary_; }

  private:
    Session(CommandLine line, std::string atlas)
        : line_(std::move(line)), atlas_(std::move(atlas)) {}

    CommandLine line_;
    std::string atlas_; // the SHA-256 of the atlas played with
    Run run_;           // the run to play back
    bool checkFrames_ = true;
    std::string summary_;
    std::unique_ptr<RunKeys> keys_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<Player> player_;
};

} // namespace replay
