// A tick count the test sets by hand; each reading can also step it on, so the
// two readings Animation takes can differ.
#pragma once

#include "game/world.h"

#include <cstdint>

class FakeClock : public game::TickSource {
  public:
    explicit FakeClock(uint32_t start = 0, uint32_t stepPerReading = 0)
        : now_(start), step_(stepPerReading) {}

    uint32_t TickCount() override {
        const uint32_t reading = now_;
        now_ += step_;
        return reading;
    }

    void Set(uint32_t now) { now_ = now; }

  private:
    uint32_t now_;
    uint32_t step_;
};
