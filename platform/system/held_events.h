// The key and focus events a window holds until the pass their stamp falls
// in: a fixed ring, in the order they came. Nothing here allocates.
#pragma once

#include <array>
#include <cstdint>

#include "platform/system/key_listener.h"

namespace platform {

// One held event: a key change, or the focus lost at `key.time`. `source`
// says what changed the key: 0 the keyboard, n a game controller's slot n - 1,
// kScreenSource the host's on-screen controls.
constexpr uint8_t kScreenSource = 16;

struct HeldEvent {
    bool focusLost;
    KeyEvent key;
    uint8_t source = 0;
};

class HeldEvents {
  public:
    static constexpr int32_t kCapacity = 256;

    // Adds an event at the back; false (and nothing added) when full.
    bool Push(const HeldEvent& event) {
        if (count_ == kCapacity) {
            return false;
        }
        events_[Slot(count_)] = event;
        ++count_;
        return true;
    }

    bool Empty() const { return count_ == 0; }
    int32_t Count() const { return count_; }

    // The oldest event (the ring must not be empty).
    const HeldEvent& Front() const { return events_[Slot(0)]; }

    // Drops the oldest event.
    void Pop() {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }

    void Clear() {
        first_ = 0;
        count_ = 0;
    }

  private:
    size_t Slot(int32_t offset) const { return static_cast<size_t>((first_ + offset) % kCapacity); }

    std::array<HeldEvent, kCapacity> events_{};
    int32_t first_ = 0;
    int32_t count_ = 0;
};

} // namespace platform
