#include "platform/desktop/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Lock-free, so safe to set from a signal handler.
std::atomic<bool> stopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];
bool caught = false;
// A pipe the handler writes a byte to, so that a wait with no timeout wakes.
int wakePipe[2] = {-1, -1};

extern "C" void NoteStopSignal(int /*signal*/) {
    stopSignalled.store(true);
    if (wakePipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written =
            write(wakePipe[1], &byte, 1); // full: awake already
        errno = saved;
    }
}

// Opens the wake pipe, both ends non-blocking and closed on exec.
std::string OpenWakePipe() {
    if (wakePipe[0] >= 0) {
        return "";
    }
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return std::string("Cannot make the stop signals' pipe: ") + std::strerror(errno);
    }
    return "";
}

// Empties the wake pipe.
void DrainWakePipe() {
    char bytes[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

// Installs the noting handler for both signals, keeping the old ones.
std::string CatchStopSignals() {
    if (caught) {
        return "";
    }
    if (std::string problem = OpenWakePipe(); !problem.empty()) {
        return problem;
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

// Reads and clears the note; the pipe is read only when there is one, since
// every pass asks (a stop taken ends the run, so a byte the handler writes
// just after the drain wakes nothing that goes on waiting).
bool TakeStopSignal() {
    if (!stopSignalled.exchange(false)) {
        return false;
    }
    DrainWakePipe();
    return true;
}

int StopWakeFd() {
    return wakePipe[0];
}

bool StopSignalPending() {
    return stopSignalled.load();
}

} // namespace platform
