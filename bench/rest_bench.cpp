// What the loop's rest check adds to each pass: the world a pass leaves is
// compared with the one it found, and copied only when it changed. Walking,
// the compare stops at the first entity and the world is copied; standing
// still, it is compared whole and not copied. (A whole pass of the walking
// game, pass_bench's BM_Pass, costs about a microsecond and a half.)
#include "game/level.h"
#include "game/rest.h"
#include "game/world.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Walking: the figure moved, so the compare stops early and the copy is made.
void BM_RestCheckWalking(benchmark::State& state) {
    auto world = std::make_unique<game::World>();
    auto start = std::make_unique<game::World>();
    game::BuildIt(*world);
    game::Remember(*world, *start);
    for (auto _ : state) {
        world->Entities[0].X += 0.5f;
        if (!game::AtRest(*start, *world)) {
            game::Remember(*world, *start);
        }
        benchmark::DoNotOptimize(start.get());
    }
}
BENCHMARK(BM_RestCheckWalking)->Unit(benchmark::kMicrosecond);

// Standing still: the whole world is compared, nothing copied.
void BM_RestCheckStill(benchmark::State& state) {
    auto world = std::make_unique<game::World>();
    auto start = std::make_unique<game::World>();
    game::BuildIt(*world);
    game::Remember(*world, *start);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::AtRest(*start, *world));
    }
}
BENCHMARK(BM_RestCheckStill)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
