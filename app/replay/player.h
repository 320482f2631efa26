// Plays a recorded run: hands the keyboard each recorded change at the pump
// of its pass, and at each checkpoint compares the world and the picture
// with what they were when it was recorded. The first difference stops the
// run: a build, a compiler or a machine that plays the game otherwise than
// the one that recorded it is found out there.
#pragma once

#include <string>

#include "app/pass_watch.h"
#include "app/replay/pass_ticks.h"
#include "app/replay/run_file.h"
#include "app/replay/run_keys.h"

namespace replay {

class Player final : public PassWatch {
  public:
    enum class Outcome { kPlaying, kFinished, kOutOfStep, kStopped };

    // Hands `run`'s keys to `keys`; pictures are compared only when
    // `checkFrames` (the atlas is the one the run was recorded with).
    Player(RunKeys& keys, Run run, bool checkFrames);

    game::TickSource& Ticks() { return ticks_; }

    bool AllowsRests() const override { return false; }
    void BeforePump(int64_t /*pass*/, const game::World& /*world*/,
                    std::span<const uint32_t> /*picture*/) override {}
    bool AfterPump(int64_t pass, const game::World& world,
                   std::span<const uint32_t> picture) override;

    Outcome Result() const { return outcome_; }
    // The last pass played, and the run's length.
    int64_t Pass() const { return pass_; }
    int64_t Passes() const { return run_.passes; }
    // Out of step: what differed, in words.
    const std::string& Difference() const { return difference_; }

  private:
    bool InStep(const Checkpoint& check, const game::World& world,
                std::span<const uint32_t> picture);

    RunKeys& keys_;
    Run run_;
    bool checkFrames_;
    PassTicks ticks_;
    size_t nextKey_ = 0;
    size_t nextCheck_ = 0;
    int64_t pass_ = 0;
    Outcome outcome_ = Outcome::kPlaying;
    std::string difference_;
};

} // namespace replay
