// The keyboard devices a window's pump speaks to: a fixed handful of slots,
// filled and emptied as devices come and go, and told of each key change and
// focus loss in the order they were added. Every backend's window keeps one.
#pragma once

#include <algorithm>
#include <array>

#include "platform/system/key_listener.h"
#include "platform/system/window.h"

namespace platform {

class KeyListeners {
  public:
    // Called by a window's AddKeyListener: false when `listener` is null or
    // every slot is taken.
    bool Add(KeyListener* listener) {
        if (listener == nullptr) {
            return false;
        }
        for (KeyListener*& slot : slots_) {
            if (slot == nullptr) {
                slot = listener;
                return true;
            }
        }
        return false;
    }

    // Called by a window's RemoveKeyListener; an unknown listener: nothing.
    void Remove(KeyListener* listener) {
        std::replace(slots_.begin(), slots_.end(), listener, static_cast<KeyListener*>(nullptr));
    }

    // Called by the pump: one key change to every listener.
    void KeyChanged(const KeyEvent& event) const {
        for (KeyListener* listener : slots_) {
            if (listener != nullptr) {
                listener->KeyChanged(event);
            }
        }
    }

    // Called by the pump: the focus lost at `time`, to every listener.
    void FocusLost(Clock::TimePoint time) const {
        for (KeyListener* listener : slots_) {
            if (listener != nullptr) {
                listener->FocusLost(time);
            }
        }
    }

  private:
    std::array<KeyListener*, Window::kMaxKeyListeners> slots_{};
};

} // namespace platform
