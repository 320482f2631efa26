// find_player SCREENSHOT ATLAS: finds the stick figure in a screenshot of the
// game's 640 x 480 client area and prints one line of key=value pairs (see
// Describe in sprite_fit.h). The blocks are where the level puts them.
//
// Exit codes: 0 a figure was found and its facing is clear, 1 no figure or an
// unclear facing (the line says which), 2 a picture could not be read.
#include "game/level.h"
#include "game/world.h"
#include "tests/e2e/picture_file.h"
#include "tests/e2e/sprite_fit.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// The squares of the level's blocks (every entity but the player).
std::vector<e2e::Square> LevelBlocks() {
    auto world = std::make_unique<World>();
    BuildIt(*world);
    std::vector<e2e::Square> blocks;
    for (int32_t i = 1; i < world->EntityCount; ++i) {
        const Entity& e = world->Entities[i];
        blocks.push_back({e.X - kHalfSize, e.Y - kHalfSize, e.X + kHalfSize, e.Y + kHalfSize});
    }
    return blocks;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: find_player SCREENSHOT ATLAS\n");
        return 2;
    }
    e2e::Picture screen;
    e2e::Picture atlas;
    std::string problem;
    if (!e2e::LoadPicture(argv[1], screen, problem) || !e2e::LoadPicture(argv[2], atlas, problem)) {
        std::fprintf(stderr, "find_player: %s\n", problem.c_str());
        return 2;
    }
    if (atlas.width != atlas.height || atlas.width % 4 != 0) {
        std::fprintf(stderr, "find_player: %s: atlas is %dx%d, not square in 4 x 4 cells\n",
                     argv[2], atlas.width, atlas.height);
        return 2;
    }
    const std::vector<e2e::Square> blocks = LevelBlocks();
    const e2e::SpriteFit fit = e2e::FitSprite(screen, atlas, blocks, 2 * kHalfSize);
    std::printf("%s\n", e2e::Describe(fit).c_str());
    return fit.found && fit.clear ? 0 : 1;
}
