#include "platform/raster/prefetch.h"

#include <algorithm>

namespace platform::raster {
namespace {

constexpr int64_t kLine = 64; // bytes in a cache line

// Asks for the cache line holding `line`. On x86 through the instructions
// themselves: GCC takes a function that only prefetches for one with no
// effect and drops its calls. Elsewhere (WebAssembly) the compiler's hint.
inline void AskFor(const char* line, bool forWriting) {
#if defined(__x86_64__) || defined(__i386__)
    if (forWriting) {
        asm volatile("prefetchw %0" : : "m"(*line));
    } else {
        asm volatile("prefetcht0 %0" : : "m"(*line));
    }
#else
    if (forWriting) {
        __builtin_prefetch(line, 1);
    } else {
        __builtin_prefetch(line, 0);
    }
#endif
}

// Asks for the cache lines of count pixels or texels from p on.
void PrefetchRun(const uint32_t* p, int64_t count, bool forWriting) {
    if (count <= 0) {
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(p);
    const int64_t size = count * static_cast<int64_t>(sizeof(uint32_t));
    // Every line from the first byte's to the last byte's, each asked for once.
    for (int64_t at = 0; at < size + kLine - 1; at += kLine) {
        AskFor(bytes + std::min(at, size - 1), forWriting);
    }
}

// Asks for columns first .. last of texel row y, wrapped into the texture.
void PrefetchTexels(const Texture& texture, int64_t y, int64_t first, int64_t last) {
    const int64_t width = texture.width;
    const uint32_t* row = texture.texels + (y & (texture.height - 1)) * width;
    if (last - first + 1 >= width) {
        PrefetchRun(row, width, false);
        return;
    }
    const int64_t from = first & (width - 1);
    const int64_t count = last - first + 1;
    const int64_t before = std::min(count, width - from); // up to the row's end
    PrefetchRun(row + from, before, false);
    if (count > before) {
        PrefetchRun(row, count - before, false);
    }
}

} // namespace

void PrefetchTargetRow(const Surface& surface, int32_t py, int32_t firstX, int32_t lastX) {
    PrefetchRun(surface.pixels + static_cast<int64_t>(py) * surface.pitch + firstX,
                lastX - firstX + 1, true);
}

void PrefetchRow(const Surface& surface, const Triangle& tri, const Texture* texture, int32_t py,
                 int32_t firstX, int32_t lastX) {
    PrefetchTargetRow(surface, py, firstX, lastX);
    if (texture == nullptr || tri.t.dx != 0) {
        return;
    }
    const int64_t s0 = tri.s.At(firstX, py), s1 = tri.s.At(lastX, py);
    const int64_t t = tri.t.At(firstX, py);
    const int64_t first = (std::min(s0, s1) >> 16) - 1, last = (std::max(s0, s1) >> 16) + 1;
    PrefetchTexels(*texture, t >> 16, first, last);
    PrefetchTexels(*texture, (t >> 16) + 1, first, last);
}

} // namespace platform::raster
