/*
 * Replays a run from two lists, keys and checkpoints, each with a cursor that only moves forward.
 * Every pass hands over the keys due, then checks the hashes due, then decides whether the loop
 * goes on. Both lists must be in ascending pass order, since an entry holds back those behind it.
 */
#include "app/replay/player.h"

#include "app/replay/hashes.h"

#include <utility>

namespace replay {

Player::Player(RunKeys& keys, Run run, bool checkFrames)
    : keys_(keys), run_(std::move(run)), checkFrames_(checkFrames) {}

// This pass's keys, then its checkpoint; the end of the run, a difference or
// Escape ends the loop.
bool Player::AfterPump(int64_t pass, const game::World& world, std::span<const uint32_t> picture) {
    pass_ = pass;
    while (nextKey_ < run_.keys.size() && run_.keys[nextKey_].pass <= pass) {
        keys_.Hand(run_.keys[nextKey_++]);
    }
    // Comes after the keys, as Recorder::AfterPump also takes a pass's keys before hashing.
    while (nextCheck_ < run_.checks.size() && run_.checks[nextCheck_].pass <= pass) {
        if (!InStep(run_.checks[nextCheck_++], world, picture)) {
            outcome_ = Outcome::kOutOfStep;
            return false;
        }
    }
    // Set after the pump, so the next pass reads this one's time: after pass 400, 1000 ms past
    // kFirstTick.
    ticks_.SetPass(pass);
    // Tested after the checkpoints, so one on the last pass still counts.
    if (pass >= run_.passes) {
        outcome_ = Outcome::kFinished;
        return false;
    }
    if (keys_.StopAsked()) {
        outcome_ = Outcome::kStopped;
        return false;
    }
    return true;
}

// Whether the world, and the picture where it counts, hash as recorded.
bool Player::InStep(const Checkpoint& check, const game::World& world,
                    std::span<const uint32_t> picture) {
    const std::string worldHash = WorldHash(world);
    // A checkpoint from an earlier pass cannot be compared with this later world.
    if (check.pass != pass_) {
        difference_ = "its checkpoint at pass " + std::to_string(check.pass) +
                      " was passed over (this is pass " + std::to_string(pass_) + ")";
        return false;
    }
    if (worldHash != check.world) {
        difference_ =
            "the world's tables should hash to " + check.world + " but hash to " + worldHash;
        return false;
    }
    // Without frame checks the recorded hash is compared with itself, which lets any picture
    // through.
    const std::string frameHash = checkFrames_ ? FrameHash(picture) : check.frame;
    if (frameHash != check.frame) {
        difference_ = "the picture should hash to " + check.frame + " but hashes to " + frameHash;
        return false;
    }
    return true;
}

} // namespace replay
