// Counts the C++ heap allocations made between Start and Stop, on any thread.
#pragma once

#include <cstdint>

namespace AllocationCounter {
void Start();
// The number of allocations since Start.
int64_t Stop();
} // namespace AllocationCounter
