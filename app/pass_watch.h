// What may watch the game loop pass by pass: a replay, recording the run or
// playing one back (app/replay). Form1 calls it around each pass's message
// pump with the pass's number, counted as a loop that never rested would
// count it (the passes a rest passed over included).
#pragma once

#include <cstdint>
#include <span>

#include "game/world.h"

class PassWatch {
  public:
    virtual ~PassWatch() = default;

    // Whether the loop may rest when the world is still (a run played back
    // runs every pass, so that its keys come at their passes).
    virtual bool AllowsRests() const = 0;

    // After pass `pass` has drawn `picture`, before its pump.
    virtual void BeforePump(int64_t pass, const game::World& world,
                            std::span<const uint32_t> picture) = 0;

    // After pass `pass`'s pump. False ends the loop.
    virtual bool AfterPump(int64_t pass, const game::World& world,
                           std::span<const uint32_t> picture) = 0;
};
