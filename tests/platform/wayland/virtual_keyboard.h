// A keyboard of the compositor's seat that a test types on: a client of its
// own with a virtual keyboard (zwp_virtual_keyboard_v1) and a US keymap by
// evdev position. While it exists, the compositor hands its keys to the
// window with the focus; destroyed, the window loses the keyboard.
#pragma once

#include <cstdint>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace platform::testing {

class VirtualKeyboard {
  public:
    // Connects to WAYLAND_DISPLAY's compositor and makes the keyboard; a
    // failure fails the test and aborts.
    VirtualKeyboard();
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // A key change stamped now on the monotonic clock, and the compositor
    // done with it.
    void Key(uint32_t evdev, bool down);
    // A key change sent; Sync waits until the compositor has done with all.
    void Send(uint32_t evdev, bool down);
    void Sync();

    // Called by the registry's listener.
    void Announce(wl_registry* registry, uint32_t name, const char* interface);

  private:
    void SendKeymap();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwp_virtual_keyboard_manager_v1* manager_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
};

} // namespace platform::testing
