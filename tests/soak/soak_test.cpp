// A long run of the real loop on the null backend, paced on its fake clock
// (so the walk animates as in play, at full speed): a seeded random stream of
// key presses and releases goes through the window's queue, the message pump
// and the keyboard handler, and after every pass the tables must still obey
// their rules.
#include "app/form1.h"
#include "platform/null/null_system.h"
#include "platform/system/key_codes.h"
#include "tests/app/allocation_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <random>

using namespace game;

namespace {

// Passes to run: a million unless SOAK_PASSES says otherwise.
int64_t SoakPasses() {
    const char* text = std::getenv("SOAK_PASSES");
    return text != nullptr ? std::atoll(text) : 1'000'000;
}

// Why the player's quad breaks its rules, or "" when it keeps them.
std::string PlayerQuadProblem(const World& world) {
    const Entity& p = world.Entities[0];
    if (p.Frame < 0 || p.Frame > 3) {
        return "frame " + std::to_string(p.Frame);
    }
    if (p.Direction < -1 || p.Direction > 1) {
        return "direction " + std::to_string(p.Direction);
    }
    // Before the first walk the first picture (u 0 to 0.25), then the frame.
    const float u = p.Direction == 0 ? 0.25f : static_cast<float>(p.Frame / 4.0);
    const float uL = static_cast<float>(static_cast<double>(u) - 0.25);
    const float leftU = p.Direction == -1 ? u : uL;
    const float rightU = p.Direction == -1 ? uL : u;
    const float xs[6] = {p.X - 25, p.X + 25, p.X - 25, p.X + 25, p.X + 25, p.X - 25};
    const float ys[6] = {p.Y - 25, p.Y - 25, p.Y + 25, p.Y - 25, p.Y + 25, p.Y + 25};
    const float us[6] = {leftU, rightU, leftU, rightU, rightU, leftU};
    const float vs[6] = {0, 0, 0.25f, 0, 0.25f, 0.25f};
    for (int k = 0; k < 6; ++k) {
        const TLVertex& v = world.Vertices[k];
        if (v.x != xs[k] || v.y != ys[k] || v.tu != us[k] || v.tv != vs[k] ||
            v.diffuse != 0xFFFFFF || v.z != 0 || v.rhw != 1 || v.specular != 0) {
            return "vertex " + std::to_string(k) + " off its rules";
        }
    }
    return std::isfinite(p.Y) && std::isfinite(p.JumpSpeed) ? "" : "position not finite";
}

} // namespace

TEST(SoakTest, AMillionRandomPassesKeepTheTablesWhole) {
    const int64_t total = SoakPasses();
    platform::NullSystem system;
    std::unique_ptr<platform::NullWindow> owned = system.MakeWindow();
    platform::NullWindow& window = *owned;
    Form1 form(system, std::move(owned), ASSETS_DIR);
    World& world = form.GameWorld();

    std::mt19937 random(20261218);
    const uint8_t keys[] = {platform::DIK_W, platform::DIK_A,     platform::DIK_D,
                            platform::DIK_S, platform::DIK_SPACE, platform::DIK_LEFT};
    std::uniform_int_distribution<int> pick(0, 5);
    std::bernoulli_distribution press(0.5);
    std::uniform_int_distribution<int> gap(1, 400); // passes between key changes

    TLVertex blocks[108];
    int64_t nextKey = 1;
    int64_t failures = 0;
    size_t heapAtStart = 0;
    form.SetPassHook([&](int64_t pass) {
        if (pass == 1) {
            std::memcpy(blocks, &world.Vertices[6], sizeof blocks);
        }
        if (pass == 1000) {
            heapAtStart = mallinfo2().uordblks;
            AllocationCounter::Start();
        }
        std::string problem = PlayerQuadProblem(world);
        if (world.VertexCursor != 6 * world.EntityCount || world.EntityCount != 19) {
            problem = "counts changed";
        } else if (std::memcmp(blocks, &world.Vertices[6], sizeof blocks) != 0) {
            problem = "a block quad changed";
        }
        if (!problem.empty() && failures++ < 5) {
            ADD_FAILURE() << "pass " << pass << ": " << problem;
        }
        if (pass == nextKey) {
            const bool down = press(random);
            window.PressKey(keys[pick(random)], down);
            nextKey = pass + gap(random);
        }
        if (pass == total) {
            window.RequestClose();
        }
    });
    form.Form_Load();
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "C++ allocations during the run";
    const auto grown =
        static_cast<int64_t>(mallinfo2().uordblks) - static_cast<int64_t>(heapAtStart);
    EXPECT_LT(grown, 1 << 20) << "the heap grew by " << grown << " bytes";
    EXPECT_EQ(failures, 0);
    EXPECT_NE(world.Entities[0].Direction, 0) << "the player walked";
}
