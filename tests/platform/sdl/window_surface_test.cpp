// SDL's own Wayland driver, which the desktop never takes (Wayland is its own
// backend), is refused at start under a compositor: it gives a window no
// surface of the system's own framebuffer, where the game's first frame
// failed. Run under tests/wayland/with_sway.py.
#include "platform/sdl/startup.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(StartPlatform, RefusesADriverWithNoWindowSurface) {
    StartProblem problem;
    EXPECT_FALSE(StartPlatform("wayland", problem));
    EXPECT_EQ(problem.kind, StartProblem::Kind::kDriverCannotDraw) << problem.detail;
    EXPECT_EQ(problem.detail, "SDL's wayland video driver gives a window no surface for the game "
                              "to draw on (SDL_GetWindowSurface gave none)");
    StopPlatform();
}

} // namespace
} // namespace platform
