// A headless window with the game's whole set-up done on it: the objects
// Intialize makes, the world, and a sink that passes keyboard notifications
// to the game's handler.
#pragma once

#include "directx/directx_objects.h"
#include "directx/intialize.h"
#include "directx/keyboard_handler.h"
#include "game/world.h"
#include "tests/platform/window/headless.h"

#include <memory>

namespace testing_support {

class HandlerSink final : public platform::DirectXEvent8 {
  public:
    HandlerSink(DirectXObjects& dx, World& world, platform::Window& window)
        : dx_(dx), world_(world), window_(window) {}

    void DXCallback(int32_t eventid) override {
        ++calls;
        DirectXEvent8_DXCallback(dx_, world_, eventid, &window_, "stickgame");
    }

    int calls = 0;

  private:
    DirectXObjects& dx_;
    World& world_;
    platform::Window& window_;
};

class GameSetupTest : public platform::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        sink = std::make_unique<HandlerSink>(dx, *world, *window);
    }

    void TearDown() override {
        dx = DirectXObjects{};
        HeadlessTest::TearDown();
    }

    // Intialize from `folder` (the assets folder by default), Present unpaced.
    void SetUpGame(const std::string& folder = ASSETS_DIR) {
        Intialize(dx, *window, *sink, folder, platform::PlatformOptions{false});
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    DirectXObjects dx;
    std::unique_ptr<HandlerSink> sink;
};

} // namespace testing_support
