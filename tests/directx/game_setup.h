// The game's whole set-up done on the null backend's window: the objects
// Intialize makes, the world, and a sink that passes keyboard notifications
// to the game's handler.
#pragma once

#include "directx/directx_objects.h"
#include "directx/intialize.h"
#include "directx/keyboard_handler.h"
#include "game/world.h"
#include "platform/null/null_system.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

class HandlerSink final : public platform::DirectXEvent8 {
  public:
    HandlerSink(DirectXObjects& dx, game::World& world, platform::System& system,
                platform::Window& window)
        : dx_(dx), world_(world), system_(system), window_(window) {}

    void DXCallback(int32_t eventid) override {
        ++calls;
        DirectXEvent8_DXCallback(dx_, world_, eventid, system_, &window_, "stickgame");
    }

    int calls = 0;

  private:
    DirectXObjects& dx_;
    game::World& world_;
    platform::System& system_;
    platform::Window& window_;
};

class GameSetupTest : public ::testing::Test {
  protected:
    void TearDown() override { dx = DirectXObjects{}; }

    // Intialize from `folder` (the assets folder by default), Present unpaced.
    void SetUpGame(const std::string& folder = ASSETS_DIR) {
        Intialize(dx, system, *window, sink, folder, platform::PlatformOptions{false});
    }

    // A key going down or up, seen by the next pump.
    void PushKey(uint8_t code, bool down) { window->PressKey(code, down); }

    platform::NullSystem system;
    std::unique_ptr<platform::NullWindow> window = system.MakeWindow();
    std::unique_ptr<game::World> world = std::make_unique<game::World>();
    DirectXObjects dx;
    HandlerSink sink{dx, *world, system, *window};
};

} // namespace testing_support
