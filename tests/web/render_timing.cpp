// render_timing FOLDER [FRAMES]: a measuring tool, not a test. Times the
// game's RenderMe with the player walking (every frame drawn, each redrawn
// where the player was and is, as bench/render_bench's RenderMe_Walking),
// on the null backend with the atlas from FOLDER, and prints microseconds
// per frame. Built for the desktop and, with Emscripten, for node, where
// Google Benchmark is not to be had, so that the two can be set side by side.
#include "directx/directx_objects.h"
#include "directx/intialize.h"
#include "directx/render_me.h"
#include "game/level.h"
#include "game/sprite.h"
#include "platform/null/null_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

using namespace game;

namespace {

// Microseconds per RenderMe over `frames` walking frames.
double TimeWalking(const char* folder, int32_t frames) {
    platform::NullSystem system;
    auto window = system.MakeWindow();
    window->SetWantsFrames(platform::NullWindow::WantsFrames::kEveryFrame);
    DirectXObjects dx;
    auto world = std::make_unique<World>();
    IntializeGraphics(dx, system, *window, folder, platform::PlatformOptions{false});
    BuildIt(*world);
    Entity& player = world->Entities[0];
    player.Direction = 1;
    player.Y = 460.5f;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < frames; ++i) {
        player.X = player.X > 700 ? -30.0f : player.X + 3.5f; // seven passes a frame
        UpdateSprite(*world, 0);
        RenderMe(dx, *world);
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: render_timing FOLDER [FRAMES]\n");
        return 2;
    }
    const int32_t frames = argc == 3 ? std::atoi(argv[2]) : 20000;
    try {
        std::vector<double> runs;
        for (int run = 0; run < 5; ++run) {
            runs.push_back(TimeWalking(argv[1], std::max(frames, 1)));
        }
        std::sort(runs.begin(), runs.end());
        std::printf(
            "RenderMe walking: %.2f us a frame (median of 5 runs of %d frames; best %.2f)\n",
            runs[2], frames, runs[0]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_timing: %s\n", e.what());
        return 1;
    }
}
