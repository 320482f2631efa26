#include "platform/win32/win32_clock.h"

#include <cstdio>

#include "platform/win32/wide.h"

namespace platform {

// Reads the counter's frequency and makes the clock's own timer.
QpcClock::QpcClock() {
    LARGE_INTEGER frequency;
    if (::QueryPerformanceFrequency(&frequency) == 0 || frequency.QuadPart <= 0) {
        problem_ = CallFailed("QueryPerformanceFrequency");
        return;
    }
    frequency_ = frequency.QuadPart;
    timer_ = ::CreateWaitableTimerW(nullptr, TRUE, nullptr);
    if (timer_ == nullptr) {
        problem_ = CallFailed("CreateWaitableTimerW");
    }
}

// Closes the timer.
QpcClock::~QpcClock() {
    if (timer_ != nullptr) {
        ::CloseHandle(timer_);
    }
}

// The counter in nanoseconds, split so that the product cannot overflow.
Clock::TimePoint QpcClock::Now() {
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter); // cannot fail once the frequency was read
    const int64_t whole = counter.QuadPart / frequency_;
    const int64_t part = counter.QuadPart % frequency_;
    const int64_t nanoseconds = whole * 1000000000 + part * 1000000000 / frequency_;
    return TimePoint(std::chrono::nanoseconds(nanoseconds));
}

// A relative due time in 100 ns units, negative as SetWaitableTimer wants.
bool ArmTimer(HANDLE timer, std::chrono::nanoseconds left) {
    LARGE_INTEGER due;
    due.QuadPart = -(left.count() > 0 ? (left.count() + 99) / 100 : 0);
    return ::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0;
}

// Sleeps on the timer. A timer the system stops serving leaves the clock no
// way to wait: the program reports it, as the desktop reports a lost
// display, and ends with exit code 1.
void QpcClock::SleepUntil(TimePoint deadline) {
    if (timer_ == nullptr || !ArmTimer(timer_, deadline - Now()) ||
        ::WaitForSingleObject(timer_, INFINITE) != WAIT_OBJECT_0) {
        const std::string failure = CallFailed("the clock's waitable timer");
        std::fprintf(stderr, "stickgame stopped: the system's timer failed\n(%s)\n",
                     failure.c_str());
        std::fflush(stderr);
        ::ExitProcess(1);
    }
}

} // namespace platform
