// Game controllers through XInput, which names an Xbox layout for every pad
// it knows. The library is loaded at start (xinput1_4.dll, else
// xinput9_1_0.dll; without either there are no controllers, and the window
// says so once on stderr). XInput has no events: the four slots are looked
// at when the system says devices changed (WM_DEVICECHANGE), and the ones
// connected are read on each of the window's wakes, which come once a
// display refresh while one is connected; with none, nothing is read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/win32/windows_api.h"

#include <xinput.h>

#include "platform/system/controller_keys.h"

namespace platform {

// What changed on a pad between two readings, as the window core hears it.
struct PadChange {
    enum class Kind : uint8_t { kButton, kStick, kGone };
    Kind kind;
    int32_t slot;
    ControllerKeys::Button button = ControllerKeys::Button::kSouth;
    bool down = false;
    float x = 0;
};

// At most this many changes come of one reading of the four slots.
constexpr size_t kMaxPadChanges = 4 * 5;

struct PadChanges {
    std::array<PadChange, kMaxPadChanges> items{};
    size_t count = 0;
    void Add(const PadChange& change) {
        if (count < items.size()) {
            items[count++] = change;
        }
    }
};

// The changes from `before` to `after` of the pad in `slot`: the d-pad's
// left and right, the A button, the left stick's x (-1 to 1).
void CompareGamepads(int32_t slot, const XINPUT_GAMEPAD& before, const XINPUT_GAMEPAD& after,
                     PadChanges& out);

class XInputPads {
  public:
    static constexpr int32_t kSlots = XUSER_MAX_COUNT;

    ~XInputPads();

    // Loads XInput; false with `error` when no version of it is there.
    bool Load(std::string& error);

    // Looks at every slot: a pad newly there is read from now on, one gone
    // lets go of what it held.
    void Probe(PadChanges& out);

    // Reads the connected pads.
    void Read(PadChanges& out);

    bool AnyConnected() const;

  private:
    using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
    void ReadSlot(int32_t slot, PadChanges& out);

    HMODULE library_ = nullptr;
    GetState getState_ = nullptr;
    std::array<bool, kSlots> connected_{};
    std::array<XINPUT_GAMEPAD, kSlots> last_{};
};

} // namespace platform
