#include "platform/wayland/shm_buffers.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// A buffer the compositor is done reading.
void OnRelease(void* data, wl_buffer* buffer) {
    static_cast<ShmBuffers*>(data)->Released(buffer);
}

const wl_buffer_listener kBufferListener = {OnRelease};

} // namespace

// Maps a fresh pool for the buffers of this size and makes them.
bool ShmBuffers::Resize(wl_shm* shm, int32_t width, int32_t height, std::string& error) {
    Clear();
    const size_t one = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const int fd = memfd_create("stickgame-frames", MFD_CLOEXEC);
    if (fd < 0) {
        error = std::string("memfd_create failed: ") + std::strerror(errno);
        return false;
    }
    if (ftruncate(fd, static_cast<off_t>(kCount * one)) != 0) {
        error = std::string("ftruncate of the frame buffers failed: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    void* map = mmap(nullptr, kCount * one, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        error = std::string("mmap of the frame buffers failed: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(kCount * one));
    close(fd); // the compositor has its own copy once the request is sent
    if (pool == nullptr) {
        munmap(map, kCount * one);
        error = "wl_shm_create_pool failed";
        return false;
    }
    pixels_ = static_cast<uint32_t*>(map);
    bytes_ = kCount * one;
    width_ = width;
    height_ = height;
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), width,
                                                     height, width * 4, WL_SHM_FORMAT_XRGB8888);
        if (slots_[i].buffer == nullptr ||
            wl_buffer_add_listener(slots_[i].buffer, &kBufferListener, this) != 0) {
            wl_shm_pool_destroy(pool);
            Clear();
            error = "wl_shm_pool_create_buffer failed";
            return false;
        }
    }
    wl_shm_pool_destroy(pool); // the buffers keep the pool alive
    return true;
}

// Destroys the buffers and unmaps the pool (the compositor keeps what it
// still shows).
void ShmBuffers::Clear() {
    for (Slot& slot : slots_) {
        if (slot.buffer != nullptr) {
            wl_buffer_destroy(slot.buffer);
        }
        slot = Slot{};
    }
    if (pixels_ != nullptr) {
        munmap(pixels_, bytes_);
        pixels_ = nullptr;
    }
    width_ = height_ = 0;
    last_ = -1;
    lastCount_ = -1;
}

// The first pixel of buffer `index` in the pool.
uint32_t* ShmBuffers::Pixels(int32_t index) const {
    return pixels_ +
           static_cast<size_t>(index) * static_cast<size_t>(width_) * static_cast<size_t>(height_);
}

// The last buffer sent when the compositor let it go, else a free one
// brought up to the last picture (the one a frame behind when free: only
// the last frame's rectangles are copied); -1 when none is free.
int32_t ShmBuffers::Take() {
    if (pixels_ == nullptr) {
        return -1;
    }
    int32_t free = -1;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].busy &&
            (free < 0 || slots_[i].version > slots_[static_cast<size_t>(free)].version)) {
            free = static_cast<int32_t>(i);
        }
    }
    if (free < 0 || last_ < 0 || free == last_) {
        return free;
    }
    const int64_t behind =
        slots_[static_cast<size_t>(last_)].version - slots_[static_cast<size_t>(free)].version;
    if (behind == 1 && lastCount_ >= 0) {
        for (int32_t i = 0; i < lastCount_; ++i) {
            CopyRect(last_, free, lastRects_[static_cast<size_t>(i)]);
        }
    } else {
        CopyRect(last_, free, PixelRect{0, 0, width_, height_});
    }
    return free;
}

// Whether the compositor holds one of them no more.
bool ShmBuffers::HasFree() const {
    if (pixels_ == nullptr) {
        return false;
    }
    for (const Slot& slot : slots_) {
        if (!slot.busy) {
            return true;
        }
    }
    return false;
}

// Notes what `index` now shows and that the compositor holds it.
void ShmBuffers::Sent(int32_t index, std::span<const PixelRect> sent) {
    Slot& slot = slots_[static_cast<size_t>(index)];
    slot.busy = true;
    slot.version = ++version_;
    last_ = index;
    if (sent.size() > lastRects_.size()) {
        lastCount_ = -1;
        return;
    }
    std::copy(sent.begin(), sent.end(), lastRects_.begin());
    lastCount_ = static_cast<int32_t>(sent.size());
}

// Notes that the compositor is done with `buffer`.
void ShmBuffers::Released(const wl_buffer* buffer) {
    for (Slot& slot : slots_) {
        if (slot.buffer == buffer) {
            slot.busy = false;
        }
    }
}

// Copies one rectangle of pixels from buffer `from` to buffer `to`.
void ShmBuffers::CopyRect(int32_t from, int32_t to, const PixelRect& rect) const {
    const uint32_t* source = Pixels(from);
    uint32_t* target = Pixels(to);
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
        std::memcpy(target + row + rect.x, source + row + rect.x,
                    static_cast<size_t>(rect.width) * 4);
    }
}

} // namespace platform
