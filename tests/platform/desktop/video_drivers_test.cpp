#include "platform/desktop/video_drivers.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// SDL_VIDEODRIVER's list read as SDL reads it: names in order, split at
// commas; spaces around a name and empty names are dropped.
TEST(VideoDriverNames, AreTheListsNamesInOrder) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* list;
        Names names;
    };
    for (const Case& c :
         {Case{"", {}}, Case{"wayland", {"wayland"}}, Case{"wayland,x11", {"wayland", "x11"}},
          Case{"x11, wayland ", {"x11", "wayland"}}, Case{",,X11,", {"X11"}}, Case{" , ", {}},
          Case{"off screen,dummy", {"off screen", "dummy"}}}) {
        EXPECT_EQ(VideoDriverNames(c.list), c.names) << "'" << c.list << "'";
    }
}

} // namespace
} // namespace platform
