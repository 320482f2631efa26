// The game headless on the null backend, as stickgame_null runs it: told to
// close after two seconds of its fake time, it plays about that long at the
// fixed pass rate and ends its loop at the close request.
#include "app/form1.h"
#include "platform/null/null_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int64_t kPassesPerSecond = 400;
// The close is asked for in the wait for the first display refresh (60 Hz)
// at or after two seconds, and seen by the pump of the next pass, so up to a
// refresh's worth of passes (seven) either side of two seconds' worth.
constexpr int64_t kPassesPerRefresh = 7;

TEST(NullRun, PlaysUntilItsWindowIsAskedToCloseThenEnds) {
    platform::NullSystem system;
    system.CloseMainWindowAfter(std::chrono::seconds(2));
    const platform::Clock::TimePoint start = system.Time().Now();
    std::string error;
    std::unique_ptr<platform::Window> window = system.CreateMainWindow(error);
    ASSERT_NE(window, nullptr) << error;
    platform::Window& shown = *window;
    Form1 form(system, std::move(window), ASSETS_DIR);
    int64_t passes = 0;
    form.SetPassHook([&passes, &form](int64_t done) {
        passes = done;
        if (done > 10 * kPassesPerSecond) {
            form.GameWorld().Running = false; // never asked to close: stop, and fail below
        }
    });
    form.Form_Load();
    EXPECT_FALSE(shown.IsOpen());
    EXPECT_GE(system.Time().Now() - start, std::chrono::seconds(2));
    EXPECT_GE(passes, 2 * kPassesPerSecond - kPassesPerRefresh);
    EXPECT_LE(passes, 2 * kPassesPerSecond + kPassesPerRefresh);
}

} // namespace
