// pass_rate: the game on the Win32 backend, as stickgame.exe plays it (its
// window, its clock, its waits), with every pass's time kept, for
// bench/windows/measure.py. When the window is closed it prints the passes of
// the longest stretch that ran without a rest (no gap over 100 ms between
// two passes) and their rate: "passes=N seconds=S per_second=R". The times
// are kept in a table made before the loop, so the loop allocates nothing.
#include "app/form1.h"
#include "platform/system/system.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

using Clock = platform::Clock;

constexpr size_t kMaxPasses = 400 * 120; // two minutes of passes
constexpr std::chrono::milliseconds kRestGap{100};

// Prints the longest stretch of passes that ran back to back.
void PrintRate(const std::vector<Clock::TimePoint>& times, size_t count) {
    size_t best = 0, bestStart = 0, start = 0;
    for (size_t i = 1; i <= count; ++i) {
        if (i == count || times[i] - times[i - 1] > kRestGap) {
            if (i - start > best) {
                best = i - start;
                bestStart = start;
            }
            start = i;
        }
    }
    if (best < 2) {
        std::printf("passes=%zu seconds=0 per_second=0\n", best);
        return;
    }
    const double seconds =
        std::chrono::duration<double>(times[bestStart + best - 1] - times[bestStart]).count();
    std::printf("passes=%zu seconds=%.3f per_second=%.2f\n", best, seconds,
                static_cast<double>(best - 1) / seconds);
    std::fflush(stdout);
}

} // namespace

// Starts the Win32 backend, plays with the pass times kept, prints the rate.
int main() {
    platform::StartProblem problem;
    std::unique_ptr<platform::System> system = platform::StartSystem(nullptr, problem);
    if (!system) {
        std::fprintf(stderr, "pass_rate: %s\n", problem.detail.c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<platform::Window> window = system->CreateMainWindow(error);
    if (!window) {
        std::fprintf(stderr, "pass_rate: %s\n", error.c_str());
        return 1;
    }
    std::vector<Clock::TimePoint> times(kMaxPasses);
    size_t count = 0;
    try {
        Form1 form(*system, std::move(window), system->ProgramFolder());
        Clock& clock = system->Time();
        form.SetPassHook([&](int64_t) {
            if (count < kMaxPasses) {
                times[count++] = clock.Now();
            }
        });
        form.Form_Load();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pass_rate: %s\n", e.what());
        return 1;
    }
    PrintRate(times, count);
    return 0;
}
