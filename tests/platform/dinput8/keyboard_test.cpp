/*
 * Checks the DirectInput keyboard on a null window: how it is created and set up, when its state
 * can be read, and when it signals. Key changes wait in the window until PumpMessages passes them
 * to the device, which updates its state and then calls the sink through the event registry. The
 * sink reads the keyboard during that call, so the tests see what the game's handler would.
 * Reading needs an acquired device, and acquiring needs a data format.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/dinput8/directinput8.h"
#include "platform/null/null_system.h"
#include "platform/system/key_codes.h"

namespace platform {
namespace {

// The main window's part: on each signal it reads the keyboard, as the game's
// handler does, and keeps what it saw.
class ReadingSink final : public DirectXEvent8 {
  public:
    void DXCallback(int32_t eventid) override {
        ++calls;
        lastHandle = eventid;
        // Read during the callback, so seen and lastResult hold what the device gave at the signal
        // and not at some later point.
        lastResult = device->GetDeviceStateKeyboard(seen);
    }
    // Not owned. SetUp points it at the keyboard, which must happen before the first signal
    // because the callback uses it unchecked.
    DirectInputDevice8* device = nullptr;
    int calls = 0;
    int32_t lastHandle = 0;
    HRESULT lastResult = 0;
    uint8_t seen[256] = {};
};

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The input object is given the window and the event registry, which are declared before
        // it and so outlive it.
        input = std::make_unique<DirectInput8>(*window, events);
        ASSERT_EQ(input->CreateDevice(GUID_SYSKEYBOARD, keyboard), DI_OK);
        sink.device = keyboard.get();
        handle = events.Create(&sink);
    }

    // The game's set-up sequence.
    void SetUpLikeTheGame() {
        ASSERT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, {0, 0, 10000}), DI_OK);
        ASSERT_EQ(keyboard->SetCommonDataFormat(DIFORMAT_KEYBOARD), DI_OK);
        ASSERT_EQ(keyboard->SetCooperativeLevel(window.get(), 10), DI_OK);
        ASSERT_EQ(keyboard->SetEventNotification(handle), DI_OK);
        ASSERT_EQ(keyboard->Acquire(), DI_OK);
    }

    uint8_t Read(uint8_t key) {
        uint8_t state[256];
        EXPECT_EQ(keyboard->GetDeviceStateKeyboard(state), DI_OK);
        return state[key];
    }

    void TearDown() override {
        // The keyboard goes first, while its sink still exists. Left to the members' own order,
        // the sink, declared after the keyboard, would be destroyed before it.
        keyboard.reset();
        input.reset();
    }

    // A key going down or up, seen by the next pump.
    void PushKey(uint8_t code, bool down) { window->PressKey(code, down); }

    NullSystem system;
    std::unique_ptr<NullWindow> window = system.MakeWindow();
    EventRegistry events;
    std::unique_ptr<DirectInput8> input;
    std::unique_ptr<DirectInputDevice8> keyboard;
    ReadingSink sink;
    int32_t handle = 0;
};

TEST_F(KeyboardTest, OnlyTheSystemKeyboardExists) {
    // The last name is refused for its lower case: names must match exactly.
    for (const char* name : {"GUID_SysMouse", "", "guid_syskeyboard"}) {
        std::unique_ptr<DirectInputDevice8> device;
        EXPECT_EQ(input->CreateDevice(name, device), DIERR_DEVICENOTREG) << name;
        EXPECT_EQ(device, nullptr);
    }
}

struct FlagCase {
    int32_t flags;
    HRESULT expected;
};

// WithParamInterface adds the flag parameter to the existing fixture, so each case gets a keyboard
// of its own.
class CooperativeLevel : public KeyboardTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(CooperativeLevel, ChecksTheFlags) {
    EXPECT_EQ(keyboard->SetCooperativeLevel(window.get(), GetParam().flags), GetParam().expected);
}

// Valid flags hold exactly one of exclusive and non-exclusive and exactly one of foreground and
// background, but not exclusive with background. DISCL_NOWINKEY may be added; other bits are
// refused. Test names allow no minus sign, so the mask turns -1 into Flags255.
INSTANTIATE_TEST_SUITE_P(
    Flags, CooperativeLevel,
    ::testing::Values(
        FlagCase{DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK}, // the game's 10
        FlagCase{DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        FlagCase{DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        FlagCase{DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
        FlagCase{DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        FlagCase{DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        FlagCase{DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        FlagCase{DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        FlagCase{DISCL_BACKGROUND, DIERR_INVALIDPARAM}, FlagCase{0, DIERR_INVALIDPARAM},
        FlagCase{DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | 32, DIERR_INVALIDPARAM},
        FlagCase{-1, DIERR_INVALIDPARAM}),
    [](const auto& info) { return "Flags" + std::to_string(info.param.flags & 0xFF); });

// Any window but the one whose keys the device hears is refused.
TEST_F(KeyboardTest, CooperativeLevelNeedsTheDevicesWindow) {
    const std::unique_ptr<NullWindow> otherWindow = system.MakeWindow();
    NullWindow& other = *otherWindow;
    const int32_t flags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, flags), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetCooperativeLevel(&other, flags), DIERR_INVALIDPARAM);
}

TEST_F(KeyboardTest, RefusesUnknownPropertiesAndFormats) {
    EXPECT_EQ(keyboard->SetProperty("diprop_axismode", {0, 0, 1}), DIERR_INVALIDPARAM);
    // The first two values must be 0; only the third carries the buffer size.
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, {1, 0, 10}), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, {0, 4, 10}), DIERR_INVALIDPARAM);
    // The refused calls left the size at 0.
    EXPECT_EQ(keyboard->BufferSize(), 0u);
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, {0, 0, 10000}), DI_OK);
    EXPECT_EQ(keyboard->BufferSize(), 10000u);

    for (const int32_t format : {0, 2, -1}) {
        EXPECT_EQ(keyboard->SetCommonDataFormat(format), DIERR_INVALIDPARAM) << format;
    }
    // Only one event was registered, so this handle was never given out.
    EXPECT_EQ(keyboard->SetEventNotification(handle + 7), DIERR_INVALIDPARAM);
}

TEST_F(KeyboardTest, StateIsReadableOnlyWhileAcquired) {
    uint8_t state[256];
    EXPECT_EQ(keyboard->GetDeviceStateKeyboard(state), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM) << "acquired before a data format";
    ASSERT_EQ(keyboard->SetCommonDataFormat(DIFORMAT_KEYBOARD), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // Filled with something other than 0, so that the zeros found afterwards prove all 256 bytes
    // were written.
    std::memset(state, 0xAA, sizeof state);
    ASSERT_EQ(keyboard->GetDeviceStateKeyboard(state), DI_OK);
    EXPECT_EQ(std::vector<uint8_t>(state, state + 256), std::vector<uint8_t>(256, 0));
    ASSERT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceStateKeyboard(state), DIERR_NOTACQUIRED);
}

// A press reaches the state and the sink only through the pump, and the sink
// already sees the key held when it is called.
TEST_F(KeyboardTest, KeyPressSignalsThroughThePump) {
    SetUpLikeTheGame();
    PushKey(DIK_W, true);
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(Read(DIK_W), 0);
    window->PumpMessages();
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.lastHandle, handle);
    EXPECT_EQ(sink.lastResult, DI_OK);
    EXPECT_EQ(sink.seen[DIK_W], kKeyHeld);
    EXPECT_EQ(Read(DIK_W), kKeyHeld);

    // A release is a change of state too and signals like a press.
    PushKey(DIK_W, false);
    window->PumpMessages();
    EXPECT_EQ(sink.calls, 2);
    EXPECT_EQ(sink.seen[DIK_W], 0);
}

// Only a change of state signals.
TEST_F(KeyboardTest, RepeatedPressesAndStrayReleasesDoNotSignal) {
    SetUpLikeTheGame();
    PushKey(DIK_A, true);
    PushKey(DIK_A, true); // a press reported twice
    PushKey(DIK_D, false);
    window->PumpMessages();
    // Three reports make one signal: the second press finds A already held, and D was not held
    // when released.
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(Read(DIK_A), kKeyHeld);
    EXPECT_EQ(Read(DIK_D), 0);
}

TEST_F(KeyboardTest, FocusLossReleasesHeldKeysWithOneSignal) {
    SetUpLikeTheGame();
    PushKey(DIK_A, true);
    PushKey(DIK_W, true);
    window->PumpMessages();
    ASSERT_EQ(sink.calls, 2);
    window->LoseFocus();
    window->PumpMessages();
    // Two presses gave two signals, but losing focus releases both keys before a single third one.
    EXPECT_EQ(sink.calls, 3);
    EXPECT_EQ(sink.seen[DIK_A], 0);
    EXPECT_EQ(sink.seen[DIK_W], 0);
    window->LoseFocus();
    window->PumpMessages();
    EXPECT_EQ(sink.calls, 3) << "nothing was held the second time";
}

// A keyboard taken away mid-game: one signal whose read fails, until the
// device is acquired again.
TEST_F(KeyboardTest, LostInputFailsTheReadUntilReacquired) {
    SetUpLikeTheGame();
    // This signals at once, with no pump in between.
    keyboard->LoseInput();
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.lastResult, DIERR_INPUTLOST);
    PushKey(DIK_D, true);
    window->PumpMessages();
    EXPECT_EQ(sink.calls, 1) << "an unacquired device signalled";
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // The press pumped while the device was unacquired gave no signal, yet it shows in the state
    // once the device is acquired again.
    EXPECT_EQ(Read(DIK_D), kKeyHeld);
}

} // namespace
} // namespace platform
