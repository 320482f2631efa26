#include "tests/platform/wayland/virtual_keyboard.h"

#include <gtest/gtest.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "virtual-keyboard-client-protocol.h"

namespace platform::testing {

namespace {

// Each global announced.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
    static_cast<VirtualKeyboard*>(data)->Announce(registry, name, interface);
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// Fails the test and ends it: the harness cannot go on.
[[noreturn]] void Abort(const std::string& why) {
    ADD_FAILURE() << "virtual keyboard: " << why;
    std::abort();
}

// The milliseconds of the monotonic clock, as compositors stamp input.
uint32_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

} // namespace

// Connects, binds the seat and the manager, makes the keyboard with its keymap.
VirtualKeyboard::VirtualKeyboard() {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
        Abort("cannot connect to the compositor");
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    if (wl_display_roundtrip(display_) < 0 || seat_ == nullptr || manager_ == nullptr) {
        Abort("the compositor offers no seat or no virtual keyboard manager");
    }
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager_, seat_);
    SendKeymap();
    Sync();
}

// Destroys the keyboard (the window loses it) and disconnects.
VirtualKeyboard::~VirtualKeyboard() {
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    zwp_virtual_keyboard_manager_v1_destroy(manager_);
    wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    Sync();
    wl_display_disconnect(display_);
}

// Binds the seat and the virtual keyboard manager.
void VirtualKeyboard::Announce(wl_registry* registry, uint32_t name, const char* interface) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        manager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

// The US layout on evdev key names, in a file the compositor maps.
void VirtualKeyboard::SendKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = context != nullptr ? xkb_keymap_new_from_names(context, nullptr,
                                                                        XKB_KEYMAP_COMPILE_NO_FLAGS)
                                            : nullptr;
    char* text =
        keymap != nullptr ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    if (text == nullptr) {
        Abort("xkbcommon cannot make a US keymap");
    }
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) {
        Abort("cannot write the keymap");
    }
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(size));
    close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

// One key change, and the compositor done with it.
void VirtualKeyboard::Key(uint32_t evdev, bool down) {
    Send(evdev, down);
    Sync();
}

// One key change, stamped on the monotonic clock.
void VirtualKeyboard::Send(uint32_t evdev, bool down) {
    zwp_virtual_keyboard_v1_key(keyboard_, MonotonicMilliseconds(), evdev,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
}

// A round trip: everything sent before it has been handled.
void VirtualKeyboard::Sync() {
    if (wl_display_roundtrip(display_) < 0) {
        Abort("the compositor broke the connection");
    }
}

} // namespace platform::testing
