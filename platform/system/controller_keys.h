// A game controller as three keys, the rule every backend's controllers
// follow: the d-pad's left and right, and the left stick pushed past a dead
// zone, walk (A and D); the bottom face button (A on an Xbox layout, Cross on
// a PlayStation one) jumps (W). The stick presses a key at a third of its
// travel and lets it go below a quarter, so that a stick held near the edge
// of the dead zone does not flicker. A d-pad direction and the stick held
// the same way are one press, let go when both are.
#pragma once

#include <cstdint>

#include "platform/system/clock.h"
#include "platform/system/key_codes.h"

namespace platform {

class ControllerKeys {
  public:
    enum class Button : uint8_t { kDpadLeft, kDpadRight, kSouth };

    // The stick's travel, as a fraction of full, that presses and releases.
    static constexpr float kPressAt = 1.0f / 3.0f;
    static constexpr float kReleaseAt = 1.0f / 4.0f;

    // A button went down or up.
    void SetButton(Button button, bool down);

    // The left stick's horizontal position, -1 (full left) to 1 (full right).
    void SetStickX(float x);

    // Whether this controller holds the key `code` (DIK_A, DIK_D or DIK_W).
    bool Holds(uint8_t code) const;

    // The keys it may hold, for walking every one.
    static constexpr uint8_t kKeys[] = {DIK_A, DIK_D, DIK_W};

  private:
    bool dpadLeft_ = false;
    bool dpadRight_ = false;
    bool south_ = false;
    bool stickLeft_ = false;
    bool stickRight_ = false;
};

// Where a backend's controllers report, slot by slot (0 to the window
// core's kMaxControllers - 1): a button changed, the left stick moved (x
// from -1 to 1), the controller was unplugged; each at `stamp`. The window
// core's sink is one (host_driver.h); a driver hands it to the code that reads
// its host's pads.
class ControllerSink {
  public:
    virtual ~ControllerSink() = default;
    virtual void HostControllerButton(int32_t slot, ControllerKeys::Button button, bool down,
                                      Clock::TimePoint stamp) = 0;
    virtual void HostControllerStick(int32_t slot, float x, Clock::TimePoint stamp) = 0;
    virtual void HostControllerGone(int32_t slot, Clock::TimePoint stamp) = 0;
};

} // namespace platform
