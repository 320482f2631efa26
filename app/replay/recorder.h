// Records a run as it is played: the key changes each pass's pump brought,
// and a checkpoint every 400 passes and at the end. Nothing is written until
// the window closes (Save).
#pragma once

#include <string>

#include "app/pass_watch.h"
#include "app/replay/pass_ticks.h"
#include "app/replay/run_file.h"
#include "app/replay/run_keys.h"

namespace replay {

class Recorder final : public PassWatch {
  public:
    // Notes what `keys` hears; the run names `game` and `atlas` (a SHA-256).
    Recorder(RunKeys& keys, std::string game, std::string atlas);

    game::TickSource& Ticks() { return ticks_; }

    bool AllowsRests() const override { return true; }
    void BeforePump(int64_t pass, const game::World& world,
                    std::span<const uint32_t> picture) override;
    bool AfterPump(int64_t pass, const game::World& world,
                   std::span<const uint32_t> picture) override;

    // The run so far, ended with a checkpoint of `world` and `picture` at
    // its last pass; no pass yet: nothing to keep, false.
    bool Finish(const game::World& world, std::span<const uint32_t> picture, Run& run);

  private:
    void Check(int64_t pass, const game::World& world, std::span<const uint32_t> picture);

    RunKeys& keys_;
    PassTicks ticks_;
    Run run_;
    int64_t last_ = 0;
};

} // namespace replay
