// input_probe: the browser window's key events as a game's keyboard device
// hears them, run in the page by input_test.py in place of the game. Passes
// of 10 ms of game time run in bursts every 100 ms, as a loop catching up
// after a wait does, so that time moves on between an event and the pump
// that reads it; the game time keeps 100 ms behind the clock, so that an
// event the page handles late (the test holds each up) still comes before
// the pass its stamp falls in is pumped. Each thing heard is one line on the console:
//   probe: key CODE down|up STAMP PASS   a key change, its stamp and the
//                                        pass's game time, ms on
//                                        performance.now()
//   probe: focus lost STAMP PASS         a focus loss
// It runs until the page is left.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/system/system.h"

namespace {

using platform::Clock;

constexpr std::chrono::milliseconds kPass{10};
constexpr std::chrono::milliseconds kBurst{100};
constexpr std::chrono::milliseconds kBehind{100};

double Ms(Clock::TimePoint time) {
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

// Says what the pump hands on, with the game time of the pass it came in.
class Heard final : public platform::KeyListener {
  public:
    void KeyChanged(const platform::KeyEvent& event) override {
        std::printf("probe: key %d %s %.3f %.3f\n", event.code, event.down ? "down" : "up",
                    Ms(event.time), Ms(pass));
        std::fflush(stdout);
    }
    void FocusLost(Clock::TimePoint time) override {
        std::printf("probe: focus lost %.3f %.3f\n", Ms(time), Ms(pass));
        std::fflush(stdout);
    }

    Clock::TimePoint pass{};
};

} // namespace

int main() {
    platform::StartProblem problem;
    std::unique_ptr<platform::System> system = platform::StartSystem(nullptr, problem);
    if (!system) {
        std::printf("probe: no system: %s\n", problem.detail.c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<platform::Window> window = system->CreateMainWindow(error);
    if (!window) {
        std::printf("probe: no window: %s\n", error.c_str());
        return 1;
    }
    Heard heard;
    if (!window->AddKeyListener(&heard)) {
        std::printf("probe: the window takes no key listener\n");
        return 1;
    }
    window->Show();
    Clock& clock = system->Time();
    std::printf("probe: started\n");
    std::fflush(stdout);
    Clock::TimePoint game = clock.Now();
    while (window->IsOpen()) {
        window->WaitUntil(clock.Now() + kBurst);
        for (const Clock::TimePoint upTo = clock.Now() - kBehind;
             game + kPass <= upTo && window->IsOpen();) {
            game += kPass;
            heard.pass = game;
            window->SetGameTime(game);
            window->PumpMessages();
        }
    }
    return 0;
}
