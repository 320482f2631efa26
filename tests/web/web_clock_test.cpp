// The page's clock, read once a browser task, built with Emscripten and run
// under node: within a task it stands still, and every way out of the task
// (a sleep, a resumption) moves it on, so that a loop waiting for a deadline
// on it always ends.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/web/task_time.h"
#include "platform/web/web_clock.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

// Busy for `ms` of performance.now(), without yielding to the page.
void Spin(double ms) {
    const double until = emscripten_get_now() + ms;
    while (emscripten_get_now() < until) {
    }
}

TEST(WebClock, StandsStillWithinATask) {
    WebClock clock;
    task_time::Forget();
    const Clock::TimePoint first = clock.Now();
    Spin(3.0);
    EXPECT_EQ(clock.Now(), first);
    EXPECT_EQ(clock.TickCount(), clock.TickCount());
}

TEST(WebClock, ASleepEndsAtItsDeadlineOrLater) {
    WebClock clock;
    const Clock::TimePoint deadline = clock.Now() + milliseconds(5);
    clock.SleepUntil(deadline);
    EXPECT_GE(clock.Now(), deadline);
}

// The task's time lags behind the page's: a deadline between them has come,
// and the sleep says so by moving the clock on, even with nothing to sleep.
TEST(WebClock, ASleepForADeadlineThatCameWithinTheTaskMovesTheClockOn) {
    WebClock clock;
    task_time::Forget();
    const Clock::TimePoint taskTime = clock.Now();
    Spin(4.0);
    const Clock::TimePoint deadline = taskTime + milliseconds(2);
    clock.SleepUntil(deadline);
    EXPECT_GE(clock.Now(), deadline);
}

TEST(WebClock, ReadsAfreshOnceResumed) {
    WebClock clock;
    const Clock::TimePoint before = clock.Now();
    Spin(3.0);
    task_time::Forget();
    EXPECT_GE(clock.Now() - before, milliseconds(3));
}

} // namespace
} // namespace platform

// Ends the process with the tests' result itself: a sleep suspends main, and
// once it resumes, what main returns reaches no one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
