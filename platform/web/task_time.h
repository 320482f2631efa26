// The page's clock as the program reads it: performance.now() once a browser
// task. The program runs in the page's tasks (an animation frame's callback,
// a timer's, an event's) and is suspended between them. Nothing the page
// queues while a task runs reaches the program before the task ends, so the
// time of the task's first read answers for all of it: the passes due, the
// frame wanted, the place of every event stamp taken. Each read is a call
// out to the page; a frame's callback made about forty of them, seven passes
// of the same answer.
//
// A call that yields to the page (through Asyncify) forgets the task's time
// when it returns: the program then runs in a later task. A wait that must
// see time pass without yielding reads afresh.
#pragma once

#include <cstdint>

namespace platform::task_time {

// performance.now() in ms as this task first read it.
double Now();

// performance.now() in ms read now, kept as the task's time from here on.
double ReadAfresh();

// The program has been resumed in a new task: the next read is afresh.
void Forget();

// Which task the program runs in: one more at each Forget. What the page
// keeps of its animation frames changes only in a frame's own task.
uint64_t Task();

} // namespace platform::task_time
