#include "platform/web/task_time.h"

#include <emscripten.h>

namespace platform::task_time {

namespace {

// The task's time, or below zero when the task has not read it yet
// (performance.now() is never negative).
double taskNow = -1.0;
uint64_t task = 0;

} // namespace

double Now() {
    return taskNow >= 0.0 ? taskNow : ReadAfresh();
}

double ReadAfresh() {
    taskNow = emscripten_get_now();
    return taskNow;
}

void Forget() {
    taskNow = -1.0;
    ++task;
}

uint64_t Task() {
    return task;
}

} // namespace platform::task_time
