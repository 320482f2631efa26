// Replaces the global allocation functions of this test program to count them.
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<int64_t> count{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        count.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would be taken for a failure here, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void AllocationCounter::Start() {
    // Zeroed before counting goes on; the other way round, an allocation by another thread in
    // between would be lost.
    count = 0;
    counting = true;
}

int64_t AllocationCounter::Stop() {
    counting = false;
    return count;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The sized forms must free too, as every block comes from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
