// The walk animation's clock while a run is recorded or played: the game
// time of the pass, not the machine's tick count, so that a run's frames
// turn over at the same passes however fast the machine and the playback
// ran. It reads 2.5 ms a pass (400 passes a second) from a start of its own.
#pragma once

#include <cstdint>

#include "game/world.h"

namespace replay {

class PassTicks final : public game::TickSource {
  public:
    // The tick count at pass 0: as if the machine had been up for a while,
    // so that the first step turns the walk over as on a machine that has.
    static constexpr uint32_t kFirstTick = 1'000'000;

    // The last pass done, whose game time the next pass reads.
    void SetPass(int64_t pass) { pass_ = pass; }

    uint32_t TickCount() override { return kFirstTick + static_cast<uint32_t>(pass_ * 5 / 2); }

  private:
    int64_t pass_ = 0;
};

} // namespace replay
