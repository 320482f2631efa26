// The game's frame drawn three ways, with medians over repetitions and the
// ratios that matter printed at the end:
//   Raster_GameFrame  Clear + DrawTriangleList of the 60 triangles
//   Raster_Quad/N     one of its squares alone: the figure, a block, a stone
//   Raster_QuadCold/N the same with the caches emptied before each draw
//   SDL_GameFrame     SDL2's software renderer, the same 30 blended squares
//                     through SDL_RenderGeometry (its triangle path)
//   Floor_GameFrame   Clear + copying each square's visible texels, no
//                     filtering, no blending: the least any renderer can do
//   RenderMe_Walking  the game's RenderMe on the software device, every frame
//                     shown, the player walking: the device redraws what moved
//   RenderMe_Still    the same with nothing moving
// A new frame case needs only a function that draws one frame per iteration
// and a BENCHMARK line; FrameVertices and AtlasTexels (game_frame.h) give it
// the same picture.
#include "bench/game_frame.h"
#include "directx/directx_objects.h"
#include "directx/intialize.h"
#include "directx/render_me.h"
#include "game/level.h"
#include "game/sprite.h"
#include "platform/null/null_system.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

using platform::raster::Surface;
using platform::raster::Texture;

// Stops the run with a message naming the failed step.
void Fail(benchmark::State& state, const char* what) {
    state.SkipWithError(what);
}

// The shipped atlas into `atlas`; false, with the run stopped, when it cannot be read.
bool LoadAtlas(benchmark::State& state, std::vector<uint32_t>& atlas) {
    atlas = bench::AtlasTexels();
    if (atlas.empty()) {
        Fail(state, "cannot read stick.bmp");
        return false;
    }
    return true;
}

void BM_Raster_GameFrame(benchmark::State& state) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(bench::kTargetWidth) *
                                 bench::kTargetHeight);
    Surface target{pixels.data(), bench::kTargetWidth, bench::kTargetHeight, bench::kTargetWidth};
    std::vector<uint32_t> atlas;
    if (!LoadAtlas(state, atlas)) {
        return;
    }
    const Texture texture{atlas.data(), bench::kAtlasSide, bench::kAtlasSide};
    const std::vector<platform::raster::Vertex> vertices = bench::FrameVertices();
    const platform::raster::State device = bench::GameState();
    for (auto _ : state) {
        if (platform::raster::Clear(target, 0) != platform::D3D_OK ||
            platform::raster::DrawTriangleList(target, vertices.data(), 2 * bench::kQuads, &texture,
                                               device) != platform::D3D_OK) {
            Fail(state, "raster refused the frame");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Raster_GameFrame)->Unit(benchmark::kMicrosecond);

// One square of the frame alone, moved a fractional distance right so all of
// it is on the target, blended over what the last iteration left: the
// figure (quad 0), a block (1) and a stone (10). No clear. With `cold`, the
// caches are emptied before each draw (64 MB read, not timed), as the game's
// frame finds them after its sleep between frames.
void DrawQuad(benchmark::State& state, bool cold) {
    std::vector<uint32_t> pixels(
        static_cast<std::size_t>(bench::kTargetWidth) * bench::kTargetHeight, 0xFF000000u);
    Surface target{pixels.data(), bench::kTargetWidth, bench::kTargetHeight, bench::kTargetWidth};
    std::vector<uint32_t> atlas;
    if (!LoadAtlas(state, atlas)) {
        return;
    }
    const Texture texture{atlas.data(), bench::kAtlasSide, bench::kAtlasSide};
    const std::vector<platform::raster::Vertex> frame = bench::FrameVertices();
    const auto first = frame.begin() + 6 * state.range(0);
    std::vector<platform::raster::Vertex> quad(first, first + 6);
    for (platform::raster::Vertex& v : quad) {
        v.x += 100.3f;
    }
    std::vector<uint64_t> flood(cold ? std::size_t{8} << 20 : 0, 1);
    const platform::raster::State device = bench::GameState();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            uint64_t sum = 0;
            for (std::size_t i = 0; i < flood.size(); i += 8) {
                sum += flood[i];
            }
            benchmark::DoNotOptimize(sum);
            state.ResumeTiming();
        }
        if (platform::raster::DrawTriangleList(target, quad.data(), 2, &texture, device) !=
            platform::D3D_OK) {
            Fail(state, "raster refused the square");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_Raster_Quad(benchmark::State& state) {
    DrawQuad(state, false);
}
BENCHMARK(BM_Raster_Quad)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_Raster_QuadCold(benchmark::State& state) {
    DrawQuad(state, true);
}
BENCHMARK(BM_Raster_QuadCold)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

// SDL objects for one run, released when it ends.
struct SdlScene {
    SDL_Surface* target = nullptr;
    SDL_Surface* atlas = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~SdlScene() {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (atlas) {
            SDL_FreeSurface(atlas);
        }
        if (target) {
            SDL_FreeSurface(target);
        }
    }
};

// Builds the SDL target, renderer and atlas texture; names the failing call.
const char* MakeSdlScene(SdlScene& scene, std::vector<uint32_t>& texels) {
    scene.target = SDL_CreateRGBSurfaceWithFormat(0, bench::kTargetWidth, bench::kTargetHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
    if (!scene.target) {
        return "SDL_CreateRGBSurfaceWithFormat (target) failed";
    }
    scene.renderer = SDL_CreateSoftwareRenderer(scene.target);
    if (!scene.renderer) {
        return "SDL_CreateSoftwareRenderer failed";
    }
    scene.atlas =
        SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), bench::kAtlasSide, bench::kAtlasSide, 32,
                                           bench::kAtlasSide * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!scene.atlas) {
        return "SDL_CreateRGBSurfaceWithFormatFrom (atlas) failed";
    }
    scene.texture = SDL_CreateTextureFromSurface(scene.renderer, scene.atlas);
    if (!scene.texture) {
        return "SDL_CreateTextureFromSurface failed";
    }
    if (SDL_SetTextureBlendMode(scene.texture, SDL_BLENDMODE_BLEND) != 0) {
        return "SDL_SetTextureBlendMode failed";
    }
    if (SDL_SetTextureScaleMode(scene.texture, SDL_ScaleModeLinear) != 0) {
        return "SDL_SetTextureScaleMode failed";
    }
    return nullptr;
}

// The frame's vertices in SDL's form; one colour channel is 254 so SDL cannot
// take its plain-rectangle shortcut and runs its triangle code.
std::vector<SDL_Vertex> SdlVertices() {
    std::vector<SDL_Vertex> out;
    for (const platform::raster::Vertex& v : bench::FrameVertices()) {
        out.push_back(SDL_Vertex{{v.x, v.y}, {255, 255, 255, 255}, {v.u, v.v}});
    }
    out[0].color.g = 254;
    return out;
}

void BM_SDL_GameFrame(benchmark::State& state) {
    std::vector<uint32_t> texels;
    if (!LoadAtlas(state, texels)) {
        return;
    }
    SdlScene scene;
    if (const char* problem = MakeSdlScene(scene, texels)) {
        Fail(state, problem);
        return;
    }
    const std::vector<SDL_Vertex> vertices = SdlVertices();
    const int count = static_cast<int>(vertices.size());
    for (auto _ : state) {
        if (SDL_SetRenderDrawColor(scene.renderer, 0, 0, 0, 255) != 0 ||
            SDL_RenderClear(scene.renderer) != 0 ||
            SDL_RenderGeometry(scene.renderer, scene.texture, vertices.data(), count, nullptr, 0) !=
                0 ||
            SDL_RenderFlush(scene.renderer) != 0) {
            Fail(state, SDL_GetError());
            return;
        }
        benchmark::DoNotOptimize(scene.target->pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SDL_GameFrame)->Unit(benchmark::kMicrosecond);

// Copies the visible part of one 50x50 square from the top-left of its cell.
void CopySquare(const bench::FrameQuad& q, const std::vector<uint32_t>& atlas, Surface& target) {
    const int32_t left = static_cast<int32_t>(q.cx - kHalfSize);
    const int32_t top = static_cast<int32_t>(q.cy - kHalfSize);
    const int32_t side = static_cast<int32_t>(2 * kHalfSize);
    const int32_t x0 = std::max(left, 0), x1 = std::min(left + side, target.width);
    const int32_t y0 = std::max(top, 0), y1 = std::min(top + side, target.height);
    const int32_t cellX = static_cast<int32_t>(q.u * bench::kAtlasSide);
    const int32_t cellY = static_cast<int32_t>(q.v * bench::kAtlasSide);
    for (int32_t y = y0; y < y1; ++y) {
        const uint32_t* from = atlas.data() +
                               static_cast<std::size_t>(cellY + y - top) * bench::kAtlasSide +
                               cellX + (x0 - left);
        std::memcpy(target.pixels + static_cast<std::size_t>(y) * target.pitch + x0, from,
                    static_cast<std::size_t>(std::max(x1 - x0, 0)) * sizeof(uint32_t));
    }
}

void BM_Floor_GameFrame(benchmark::State& state) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(bench::kTargetWidth) *
                                 bench::kTargetHeight);
    Surface target{pixels.data(), bench::kTargetWidth, bench::kTargetHeight, bench::kTargetWidth};
    std::vector<uint32_t> atlas;
    if (!LoadAtlas(state, atlas)) {
        return;
    }
    const auto quads = bench::FrameQuads();
    for (auto _ : state) {
        if (platform::raster::Clear(target, 0) != platform::D3D_OK) {
            Fail(state, "raster refused the clear");
            return;
        }
        for (const bench::FrameQuad& q : quads) {
            if (!q.empty) {
                CopySquare(q, atlas, target);
            }
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_GameFrame)->Unit(benchmark::kMicrosecond);

// The game's objects for RenderMe, made by the graphics half of set-up on a
// null window that wants every frame (as if the display refreshed 400 times
// a second): RenderMe then draws every frame it is given.
struct RenderMeGame {
    platform::NullSystem system;
    std::unique_ptr<platform::NullWindow> window = system.MakeWindow();
    DirectXObjects dx;
    std::unique_ptr<World> world = std::make_unique<World>();

    // False, with the run stopped, when a call of set-up fails.
    bool SetUp(benchmark::State& state) {
        window->SetWantsFrames(platform::NullWindow::WantsFrames::kEveryFrame);
        try {
            IntializeGraphics(dx, system, *window, ASSETS_DIR, platform::PlatformOptions{false});
        } catch (const std::exception& e) {
            const std::string problem = std::string("set-up failed: ") + e.what();
            Fail(state, problem.c_str());
            return false;
        }
        BuildIt(*world);
        return true;
    }
};

// RenderMe of the level with the player walking: every frame shown, each
// redrawn where the player was and is.
void BM_RenderMe_Walking(benchmark::State& state) {
    RenderMeGame game;
    if (!game.SetUp(state)) {
        return;
    }
    Entity& player = game.world->Entities[0];
    player.Direction = 1;
    player.Y = 460.5f;
    for (auto _ : state) {
        player.X = player.X > 700 ? -30.0f : player.X + 3.5f; // seven passes a frame
        UpdateSprite(*game.world, 0);
        RenderMe(game.dx, *game.world);
    }
}
BENCHMARK(BM_RenderMe_Walking)->Unit(benchmark::kMicrosecond);

// RenderMe of a frame nothing changed in.
void BM_RenderMe_Still(benchmark::State& state) {
    RenderMeGame game;
    if (!game.SetUp(state)) {
        return;
    }
    for (auto _ : state) {
        RenderMe(game.dx, *game.world);
    }
}
BENCHMARK(BM_RenderMe_Still)->Unit(benchmark::kMicrosecond);

// Console output as usual, keeping each benchmark's median for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints how many times faster the first is than the second, if both ran.
    void PrintRatio(const char* label, const std::string& ours, const std::string& other) const {
        const auto a = medians_.find(ours), b = medians_.find(other);
        if (a == medians_.end() || b == medians_.end() || a->second <= 0.0) {
            return;
        }
        std::printf("%s: %.2f (medians %.1f us and %.1f us)\n", label, b->second / a->second,
                    a->second, b->second);
    }

  private:
    std::map<std::string, double> medians_;
};

} // namespace

// Runs with 10 repetitions and aggregates only unless told otherwise, then
// prints the ratios of the medians.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const bool repetitionsGiven = std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
    });
    if (!repetitionsGiven) {
        static char repetitions[] = "--benchmark_repetitions=10";
        static char aggregates[] = "--benchmark_report_aggregates_only=true";
        args.push_back(repetitions);
        args.push_back(aggregates);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("SDL2 software triangles / ours (times faster)", "BM_Raster_GameFrame",
                        "BM_SDL_GameFrame");
    reporter.PrintRatio("ours / floor (times the floor)", "BM_Floor_GameFrame",
                        "BM_Raster_GameFrame");
    reporter.PrintRatio("SDL2 software triangles / RenderMe walking (times faster)",
                        "BM_RenderMe_Walking", "BM_SDL_GameFrame");
    reporter.PrintRatio("RenderMe walking / floor (times the floor)", "BM_Floor_GameFrame",
                        "BM_RenderMe_Walking");
    benchmark::Shutdown();
    return 0;
}
