/*
 * Polls controllers through an XInput library loaded at run time and turns the differences between
 * two readings into PadChange records. Load has to succeed first; until then ReadSlot returns
 * without reading. Probe tries every slot and so finds new pads, while Read takes just those
 * already marked connected. Both go through ReadSlot, which compares the new state with the slot's
 * last one and then stores it.
 */
#include "platform/win32/xinput_pads.h"

#include <algorithm>

namespace platform {

namespace {

struct ButtonBit {
    WORD bit;
    ControllerKeys::Button button;
};

constexpr ButtonBit kButtons[] = {
    {XINPUT_GAMEPAD_DPAD_LEFT, ControllerKeys::Button::kDpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, ControllerKeys::Button::kDpadRight},
    {XINPUT_GAMEPAD_A, ControllerKeys::Button::kSouth},
};

// The stick's x as -1 .. 1.
float StickX(SHORT value) {
    // The negative side reaches one step further than the positive: -32768 / 32767 is about
    // -1.00003, which max lifts to -1, while 32767 gives exactly 1.
    return std::max(-1.0f, static_cast<float>(value) / 32767.0f);
}

} // namespace

void CompareGamepads(int32_t slot, const XINPUT_GAMEPAD& before, const XINPUT_GAMEPAD& after,
                     PadChanges& out) {
    for (const ButtonBit& b : kButtons) {
        const bool was = (before.wButtons & b.bit) != 0;
        const bool is = (after.wButtons & b.bit) != 0;
        // Only an edge is reported: a button held across both readings adds nothing.
        if (was != is) {
            out.Add(PadChange{PadChange::Kind::kButton, slot, b.button, is});
        }
    }
    if (before.sThumbLX != after.sThumbLX) {
        out.Add(PadChange{PadChange::Kind::kStick, slot, ControllerKeys::Button::kSouth, false,
                          StickX(after.sThumbLX)});
    }
}

XInputPads::~XInputPads() {
    if (library_ != nullptr) {
        ::FreeLibrary(library_);
    }
}

// The newest XInput the system has, and its XInputGetState.
bool XInputPads::Load(std::string& error) {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        library_ = ::LoadLibraryW(name);
        if (library_ != nullptr) {
            // GetProcAddress's type is a generic function pointer: through
            // void* to the one XInputGetState has.
            getState_ = reinterpret_cast<GetState>(
                reinterpret_cast<void*>(::GetProcAddress(library_, "XInputGetState")));
            if (getState_ != nullptr) {
                return true;
            }
            ::FreeLibrary(library_);
            // Cleared so that the destructor does not free the same module a second time.
            library_ = nullptr;
        }
    }
    error = "neither xinput1_4.dll nor xinput9_1_0.dll has XInputGetState";
    return false;
}

void XInputPads::Probe(PadChanges& out) {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        ReadSlot(slot, out);
    }
}

void XInputPads::Read(PadChanges& out) {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (connected_[static_cast<size_t>(slot)]) {
            ReadSlot(slot, out);
        }
    }
}

bool XInputPads::AnyConnected() const {
    return std::find(connected_.begin(), connected_.end(), true) != connected_.end();
}

// One slot: its changes, or, gone, the release of all it held.
void XInputPads::ReadSlot(int32_t slot, PadChanges& out) {
    if (getState_ == nullptr) {
        return;
    }
    const auto index = static_cast<size_t>(slot);
    XINPUT_STATE state{};
    if (getState_(static_cast<DWORD>(slot), &state) != ERROR_SUCCESS) {
        // Only a slot that was connected reports kGone, so probing an empty one adds nothing.
        if (connected_[index]) {
            connected_[index] = false;
            // With the last reading zeroed, a pad that comes back with A already held reports it
            // as a new press.
            last_[index] = XINPUT_GAMEPAD{};
            out.Add(PadChange{PadChange::Kind::kGone, slot});
        }
        return;
    }
    connected_[index] = true;
    CompareGamepads(slot, last_[index], state.Gamepad, out);
    last_[index] = state.Gamepad;
}

} // namespace platform
