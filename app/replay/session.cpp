/*
 * Carries a recording or a playback from its start to the exit code. Open hashes the atlas, then
 * either tries the place the recording will go or reads the whole run to be played. Hear makes the
 * key relay and, by mode, either a recorder or a player. Options, Watch, Ticks and End use what
 * Hear made, so they must come after it. End writes the recorded run, or turns the player's result
 * into a message and an exit code.
 */
#include "app/replay/session.h"

#include "app/replay/sha256.h"
#include "platform/system/read_file.h"
#include "platform/system/save_file.h"

#include <cmath>
#include <utility>
#include <vector>

namespace replay {

namespace {

// The largest run file read: a day of play with a key change every pass
// would be less.
constexpr int64_t kMaxRunBytes = 64LL << 20;
// The largest atlas hashed, as the texture loader reads it.
constexpr int64_t kMaxAtlasBytes = 256LL << 20;

// The SHA-256 of the file at `path`, or "" with `problem`.
std::string FileHash(const std::string& path, int64_t maxBytes, platform::LoadFailure& failure) {
    std::vector<uint8_t> bytes;
    if (platform::Failed(platform::ReadWholeFile(path, maxBytes, bytes, failure))) {
        return "";
    }
    // An empty file still hashes to 64 digits, so an empty result can only mean that the reading
    // failed.
    return Sha256Hex(bytes.data(), bytes.size());
}

// The run in the file at `path`; false with `problem` naming the file and the line.
bool ReadRunFile(const std::string& path, Run& run, SessionProblem& problem) {
    std::vector<uint8_t> bytes;
    platform::LoadFailure failure;
    const std::string name = platform::FullPath(path);
    if (platform::Failed(platform::ReadWholeFile(path, kMaxRunBytes, bytes, failure))) {
        problem.sentence = "stickgame cannot play the replay " + name + ": " + failure.reason;
        problem.detail = "ReadWholeFile: " + std::string(platform::LoadProblemName(failure.kind));
        return false;
    }
    RunProblem fault;
    // A view of the bytes, not a copy. The run keeps strings of its own, so the bytes may go when
    // this returns.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ReadRun(text, run, fault)) {
        problem.sentence = "stickgame cannot play the replay " + name + ", line " +
                           std::to_string(fault.line) + ": " + fault.what;
        problem.detail = "ReadRun: line " + std::to_string(fault.line);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Session> Session::Open(const CommandLine& line, const std::string& atlasPath,
                                       SessionProblem& problem, std::string& note) {
    note.clear();
    platform::LoadFailure failure;
    // Needed in both modes: a recording stores this hash in its run, a playback compares it with
    // the run's.
    std::string atlas = FileHash(atlasPath, kMaxAtlasBytes, failure);
    if (atlas.empty()) {
        problem.sentence = "stickgame cannot start: its picture file " +
                           platform::FullPath(atlasPath) + " cannot be read: " + failure.reason;
        problem.detail = "ReadWholeFile: " + std::string(platform::LoadProblemName(failure.kind));
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach, hence the plain new.
    std::unique_ptr<Session> session(new Session(line, std::move(atlas)));
    if (line.mode == CommandLine::Mode::kRecord) {
        std::string why;
        // Tried now because the run is written only at the end, when a refusal would cost the
        // whole recording.
        if (!platform::CanSaveAt(line.file, why)) {
            problem.sentence =
                "stickgame cannot record to " + platform::FullPath(line.file) + ": " + why;
            problem.detail = "the file " + line.file + ".part beside it could not be made";
            return nullptr;
        }
        return session;
    }
    if (!ReadRunFile(line.file, session->run_, problem)) {
        return nullptr;
    }
    // Other pictures would hash differently even with the game in step, so the frames are left
    // out. The world can still be compared, so this is a note and not a refusal.
    if (session->run_.atlas != session->atlas_) {
        session->checkFrames_ = false;
        note = "stickgame: the replay " + platform::FullPath(line.file) +
               " was recorded with another picture file than " + platform::FullPath(atlasPath) +
               "; its pictures are not compared, only the world";
    }
    return session;
}

void Session::Hear(platform::Window& window, platform::Clock& clock) {
    const bool record = line_.mode == CommandLine::Mode::kRecord;
    // Made first, because the recorder or player below is given it. The recorder keeps a
    // reference, so the relay must not be replaced while the recorder is in use.
    keys_ = std::make_unique<RunKeys>(record ? RunKeys::Mode::kRecord : RunKeys::Mode::kPlay,
                                      window, clock);
    // Just one of the two is made, and Watch, Ticks and End tell the mode by whether recorder_ is
    // set.
    if (record) {
        recorder_ = std::make_unique<Recorder>(*keys_, STICKGAME_VERSION, atlas_);
    } else {
        player_ = std::make_unique<Player>(*keys_, run_, checkFrames_);
    }
}

platform::PlatformOptions Session::Options() const {
    platform::PlatformOptions options;
    // The speed scales how many passes are run in a second, rounded to the nearest whole number.
    options.passesPerSecond =
        static_cast<int32_t>(std::lround(platform::kPresentRate * line_.speed));
    // A checkpoint holds the hash of the picture after its pass, so that pass must have been
    // drawn.
    options.drawEveryPass = true;
    // Lent, not given: the session still owns the relay and must outlive the platform's use of it.
    // Before Hear this is null.
    options.keys = keys_.get();
    return options;
}

PassWatch& Session::Watch() {
    // Without a recorder the player is taken to be there, which holds only after Hear.
    if (recorder_) {
        return *recorder_;
    }
    return *player_;
}

game::TickSource& Session::Ticks() {
    if (recorder_) {
        return recorder_->Ticks();
    }
    return player_->Ticks();
}

int Session::End(const game::World& world, std::span<const uint32_t> picture,
                 SessionProblem& problem, std::string& note) {
    note.clear();
    const std::string name = platform::FullPath(line_.file);
    if (recorder_) {
        Run run;
        // With no pass there is no run to write: the file is not saved, and the exit code is still
        // 0.
        if (!recorder_->Finish(world, picture, run)) {
            note = "stickgame: the window closed before the first pass: nothing was recorded";
            return 0;
        }
        std::string why;
        // The summary is set only once this has succeeded, so it never tells of a file that was
        // not written.
        if (!platform::SaveWholeFile(line_.file, WriteRun(run), why)) {
            problem.sentence = "stickgame could not write the replay " + name + ": " + why;
            problem.detail = "the run of " + std::to_string(run.passes) + " passes is lost";
            return 1;
        }
        summary_ =
            "stickgame recorded the run of " + std::to_string(run.passes) + " passes to " + name;
        return 0;
    }
    switch (player_->Result()) {
    case Player::Outcome::kFinished:
        summary_ = "the replay " + name + " played in step to its end at pass " +
                   std::to_string(player_->Passes()) +
                   (checkFrames_ ? ": the world and the picture were as recorded at every "
                                   "checkpoint"
                                 : ": the world was as recorded at every checkpoint (the "
                                   "pictures were not compared)");
        return 0;
    case Player::Outcome::kOutOfStep:
        // The one playback result with exit code 1. The detail names both game versions, since a
        // difference between them may be the cause.
        problem.sentence = "the replay went out of step at pass " +
                           std::to_string(player_->Pass()) + ": " + player_->Difference();
        problem.detail =
            name + ", recorded by stickgame " + run_.game + ", played by " + STICKGAME_VERSION;
        return 1;
    case Player::Outcome::kStopped:
    // A run still playing when the loop ended is told like one that was stopped: no failure, but a
    // note of how far it came, and no summary.
    case Player::Outcome::kPlaying:
        note = "stickgame: the replay " + name + " was stopped at pass " +
               std::to_string(player_->Pass()) + " of " + std::to_string(player_->Passes());
        return 0;
    }
    return 0;
}

} // namespace replay
