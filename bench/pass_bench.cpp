// The game's own loop, headless (SDL's dummy video driver) and unpaced. The
// headless window takes frames at a display's rate, as a real one does, so
// most passes only record their frame and these are the costs of play
// averaged over drawn and undrawn frames (render_bench draws every frame):
//   BM_RenderMe      one RenderMe of the built level on the software device
//                    (Clear, fill, DrawPrimitive of 60 triangles, EndScene,
//                    Present);
//   BM_Pass          one whole pass: Physics, Controlme, RenderMe, the pump,
//                    with D held so the player walks and animates;
//   BM_FirstFrame    from nothing to the first frame shown: SDL started, the
//                    window made, set-up, the level, one pass.
#include "app/form1.h"
#include "directx/render_me.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/physics.h"
#include "platform/window/program_folder.h"
#include "platform/window/startup.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// A headless platform, and Form1 on it with set-up done and the level built.
class HeadlessGame {
  public:
    HeadlessGame() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const std::string problem = platform::StartPlatform();
        if (!problem.empty()) {
            throw std::runtime_error(problem);
        }
        std::string error;
        auto window = platform::Window::Create(error);
        if (!window) {
            throw std::runtime_error(error);
        }
        windowId_ = window->WindowId();
        form_ = std::make_unique<Form1>(std::move(window), ASSETS_DIR,
                                        platform::PlatformOptions{false});
    }
    ~HeadlessGame() {
        form_.reset();
        platform::StopPlatform();
    }

    // Runs the load handler for `passes` passes, with D pressed at the start.
    void Play(int64_t passes) {
        // Ends the loop without closing the window, which stays usable.
        form_->SetPassHook([this, passes](int64_t pass) {
            if (pass == passes) {
                form_->GameWorld().Running = false;
            }
        });
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = windowId_;
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_D;
        SDL_PushEvent(&key);
        form_->Form_Load();
    }

    Form1& Form() { return *form_; }

  private:
    uint32_t windowId_ = 0;
    std::unique_ptr<Form1> form_;
};

void BM_RenderMe(benchmark::State& state) {
    HeadlessGame game;
    game.Play(1);
    for (auto _ : state) {
        RenderMe(game.Form().Objects(), game.Form().GameWorld());
    }
}
BENCHMARK(BM_RenderMe)->Unit(benchmark::kMicrosecond);

void BM_Pass(benchmark::State& state) {
    HeadlessGame game;
    game.Play(1);
    World& world = game.Form().GameWorld();
    world.KeyDown[DIK_D] = true;
    for (auto _ : state) {
        Physics(world);
        Controlme(world);
        RenderMe(game.Form().Objects(), world);
        game.Form().MainWindow().PumpMessages();
    }
}
BENCHMARK(BM_Pass)->Unit(benchmark::kMicrosecond);

void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessGame game;
        game.Play(1);
        benchmark::DoNotOptimize(game.Form().Objects().D3DDevice->FrontBuffer().data());
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
