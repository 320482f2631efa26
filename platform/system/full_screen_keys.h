// The keys that take the window to full screen and back: F11, or Enter
// (either one) pressed while Alt (either one) is held. The window core feeds
// every key change from the keyboard through here before it holds it: a
// change that belongs to the toggle is the window's, never the game's (F11's
// press and release, and an Enter pressed with Alt down until it is let go);
// Alt itself stays an ordinary key. Each press of the toggle counts once,
// however the host repeats it: a key already down is not pressed again.
#pragma once

#include <bitset>
#include <cstdint>

namespace platform {

class FullScreenKeys {
  public:
    // A key change from the keyboard. True when it is the toggle's own, which
    // the game is not told of.
    bool Take(uint8_t code, bool down);
    // The keyboard let every key go (the focus was lost).
    void LetGo();
    // Whether the toggle holds `code` now (for a keyboard read again: a key
    // the toggle holds is not the game's).
    bool Holds(uint8_t code) const { return owned_[code]; }
    // The presses not yet carried out; taking one counts it off.
    bool TakePress();

  private:
    bool AltHeld() const;

    std::bitset<256> down_;  // every key of the keyboard, as it was fed
    std::bitset<256> owned_; // the keys whose press was the toggle's
    int32_t presses_ = 0;
};

} // namespace platform
