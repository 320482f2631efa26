// Which outputs the Wayland window's buffer scale and refresh rate come
// from, as its surface enters and leaves them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/wayland/surface_outputs.h"

namespace platform {
namespace {

// Three outputs, as announced: 1 at scale 1 and 60 Hz, 2 at scale 2 and
// 144 Hz, 3 at scale 3 and 30 Hz.
const std::vector<OutputFacts> kThree = {{1, 1, 60000}, {2, 2, 144000}, {3, 3, 30000}};

// An enter (positive) or a leave (negative) of an output.
struct PlacementCase {
    const char* name;
    std::vector<int> moves;
    std::vector<OutputFacts> known;
    Placement placed;
};

const PlacementCase kCases[] = {
    {"on no output yet: the largest scale, the first one's rate", {}, kThree, {0, 3, 60000}},
    {"on none of them: 1, no rate", {}, {}, {0, 1, 0}},
    {"on the scale-1 output", {1}, kThree, {1, 1, 60000}},
    {"on the scale-2 output", {2}, kThree, {2, 2, 144000}},
    {"across both: the larger scale, the rate of the one entered last",
     {2, 1},
     kThree,
     {1, 2, 60000}},
    {"moved from 1 onto 2", {1, 2, -1}, kThree, {2, 2, 144000}},
    {"moved back from 2 onto 1", {1, 2, -1, 1, -2}, kThree, {1, 1, 60000}},
    {"entered twice, left once", {2, 2, -2}, kThree, {0, 3, 60000}},
    {"left every output", {1, -1}, kThree, {0, 3, 60000}},
    {"on an output not yet known", {4}, kThree, {0, 3, 60000}},
    {"on a known and an unknown one", {1, 4}, kThree, {1, 1, 60000}},
    {"the one entered last leaves: the one before", {3, 1, 2, -2}, kThree, {1, 3, 60000}},
};

TEST(SurfaceOutputs, PlacesTheSurfaceByTheOutputsItIsOn) {
    for (const PlacementCase& c : kCases) {
        SurfaceOutputs on;
        for (const int move : c.moves) {
            if (move > 0) {
                on.Enter(static_cast<uint32_t>(move));
            } else {
                on.Leave(static_cast<uint32_t>(-move));
            }
        }
        const Placement placed = on.Place(c.known);
        EXPECT_EQ(placed.output, c.placed.output) << c.name;
        EXPECT_EQ(placed.scale, c.placed.scale) << c.name;
        EXPECT_EQ(placed.refreshMilliHertz, c.placed.refreshMilliHertz) << c.name;
    }
}

} // namespace
} // namespace platform
