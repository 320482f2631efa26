// The game's own loop on the null backend, paced on its fake clock: every
// pass takes 2.5 ms of fake time and no real time, and the null window takes
// frames at 60 Hz of that time, as a real display does, so about one pass in
// seven draws its frame and the rest only record it. These are the costs of
// play averaged over drawn and undrawn frames (render_bench draws every
// frame):
//   BM_RenderMe      one RenderMe of the built level on the software device
//                    (Clear, fill, DrawPrimitive of 60 triangles, EndScene,
//                    Present);
//   BM_Pass          one whole pass: Physics, Controlme, RenderMe, the pump,
//                    with D held so the player walks and animates;
//   BM_FirstFrame    from nothing to the first frame shown: the window made,
//                    set-up, the level, one pass;
//   BM_HeadlessGame  the game as a program on the null backend
//                    (stickgame_null): started, a second of its fake time
//                    played (400 passes, the figure standing), ended; from
//                    its start to its exit, in real time.
#include "app/form1.h"
#include "directx/render_me.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/physics.h"
#include "platform/null/null_system.h"
#include "platform/system/key_codes.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <spawn.h>
#include <sys/wait.h>

using namespace game;

namespace {

// Form1 on the null backend with set-up done and the level built.
class NullGame {
  public:
    NullGame() {
        auto window = system_.MakeWindow();
        window_ = window.get();
        form_ = std::make_unique<Form1>(system_, std::move(window), ASSETS_DIR);
    }

    // Runs the load handler for `passes` passes, with D pressed at the start.
    void Play(int64_t passes) {
        // Ends the loop without closing the window, which stays usable.
        form_->SetPassHook([this, passes](int64_t pass) {
            if (pass == passes) {
                form_->GameWorld().Running = false;
            }
        });
        window_->PressKey(platform::DIK_D, true);
        form_->Form_Load();
    }

    Form1& Form() { return *form_; }

  private:
    platform::NullSystem system_;
    platform::NullWindow* window_ = nullptr;
    std::unique_ptr<Form1> form_;
};

void BM_RenderMe(benchmark::State& state) {
    NullGame game;
    game.Play(1);
    for (auto _ : state) {
        RenderMe(game.Form().Objects(), game.Form().GameWorld());
    }
}
BENCHMARK(BM_RenderMe)->Unit(benchmark::kMicrosecond);

void BM_Pass(benchmark::State& state) {
    NullGame game;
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
        NullGame game;
        game.Play(1);
        benchmark::DoNotOptimize(game.Form().Objects().D3DDevice->Picture().data());
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

// Runs stickgame_null to its end, again and again; stops with an error when
// it cannot be started or does not end with 0.
void BM_HeadlessGame(benchmark::State& state) {
    char variable[] = "STICKGAME_NULL_CLOSE_AFTER_MS=1000";
    char* const environment[] = {variable, nullptr};
    char program[] = STICKGAME_NULL;
    char* const arguments[] = {program, nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, program, nullptr, nullptr, arguments, environment) != 0) {
            state.SkipWithError("cannot start " STICKGAME_NULL);
            break;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(STICKGAME_NULL " did not end with 0");
            break;
        }
    }
}
BENCHMARK(BM_HeadlessGame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
