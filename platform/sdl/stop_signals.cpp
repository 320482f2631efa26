#include "platform/sdl/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

// Lock-free, so safe to set from a signal handler.
std::atomic<bool> stopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];
bool caught = false;

extern "C" void NoteStopSignal(int /*signal*/) {
    stopSignalled.store(true);
}

} // namespace

// Installs the noting handler for both signals, keeping the old ones.
std::string CatchStopSignals() {
    if (caught) {
        return "";
    }
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) {
        if (sigaction(kStopSignals[i], &action, &previous[i]) != 0) {
            const std::string reason = std::strerror(errno);
            for (int j = 0; j < i; ++j) {
                sigaction(kStopSignals[j], &previous[j], nullptr);
            }
            return "Cannot catch " + std::string(i == 0 ? "SIGINT" : "SIGTERM") + ": " + reason;
        }
    }
    stopSignalled.store(false);
    caught = true;
    return "";
}

// Puts the old handlers back.
void ReleaseStopSignals() {
    if (!caught) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        sigaction(kStopSignals[i], &previous[i], nullptr);
    }
    caught = false;
}

// Reads and clears the note.
bool TakeStopSignal() {
    return stopSignalled.exchange(false);
}

bool StopSignalPending() {
    return stopSignalled.load();
}

} // namespace platform
