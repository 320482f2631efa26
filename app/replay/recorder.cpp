#include "app/replay/recorder.h"

#include "app/replay/hashes.h"

#include <utility>

namespace replay {

Recorder::Recorder(RunKeys& keys, std::string game, std::string atlas) : keys_(keys) {
    run_.game = std::move(game);
    run_.atlas = std::move(atlas);
}

// The checkpoints that a rest passed over, with the still world and picture
// they all had (the pass that ended the rest has not yet pumped its key).
void Recorder::BeforePump(int64_t pass, const game::World& world,
                          std::span<const uint32_t> picture) {
    for (int64_t check = (last_ / kCheckEvery + 1) * kCheckEvery; check < pass;
         check += kCheckEvery) {
        Check(check, world, picture);
    }
}

// The pump's keys as this pass's, and its checkpoint when one is due.
bool Recorder::AfterPump(int64_t pass, const game::World& world,
                         std::span<const uint32_t> picture) {
    keys_.TakeHeard(pass, run_.keys);
    if (pass % kCheckEvery == 0) {
        Check(pass, world, picture);
    }
    last_ = pass;
    ticks_.SetPass(pass);
    return true;
}

bool Recorder::Finish(const game::World& world, std::span<const uint32_t> picture, Run& run) {
    if (last_ == 0) {
        return false;
    }
    if (run_.checks.empty() || run_.checks.back().pass != last_) {
        Check(last_, world, picture);
    }
    run_.passes = last_;
    run = run_;
    return true;
}

void Recorder::Check(int64_t pass, const game::World& world, std::span<const uint32_t> picture) {
    run_.checks.push_back({pass, WorldHash(world), FrameHash(picture)});
}

} // namespace replay
