// The window's shared-memory buffers, reused frame after frame: those the
// compositor may still read while the next frame is drawn into another. A
// wlroots compositor on its software renderer holds the buffer on screen
// until the next commit replaces it, and lets it go only once it has handled
// that commit, so a frame put right after another (before the pump has read
// the release) would find two buffers both held: there are three. They live
// in one memfd pool, made again only when the window's size changes. A buffer handed out holds the
// picture last sent: when it is not the one last sent, the rectangles that one changed are copied
// over first (all of it when it is further behind), so a frame only draws what changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/letterbox/letterbox.h"
#include "platform/system/frame_schedule.h"

struct wl_shm;
struct wl_buffer;

namespace platform {

class ShmBuffers {
  public:
    // The most rectangles kept of the last frame sent (more: all of it).
    static constexpr int32_t kMaxRects = FramePut::kMaxRects;
    static constexpr size_t kCount = 3;

    ShmBuffers() = default;
    ~ShmBuffers() { Clear(); }
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    // Called when the window's size in pixels changes: black XRGB8888
    // buffers of that size. False with `error` on the system's refusal.
    bool Resize(wl_shm* shm, int32_t width, int32_t height, std::string& error);
    bool Fits(int32_t width, int32_t height) const {
        return width == width_ && height == height_ && pixels_ != nullptr;
    }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // The buffer to draw the next frame into, holding the picture last
    // sent; -1 while the compositor holds them all.
    int32_t Take();
    uint32_t* Pixels(int32_t index) const;
    wl_buffer* Buffer(int32_t index) const { return slots_[static_cast<size_t>(index)].buffer; }
    // Called once `index` is attached and committed with `sent` changed.
    void Sent(int32_t index, std::span<const PixelRect> sent);
    // Called by the buffer's release listener.
    void Released(const wl_buffer* buffer);
    // Whether a buffer is free to draw into.
    bool HasFree() const;
    // Destroys the buffers and unmaps the pool (the compositor keeps what it
    // still shows).
    void Clear();

    // The picture last sent (null before any), for tests.
    const uint32_t* LastSent() const { return last_ >= 0 ? Pixels(last_) : nullptr; }

  private:
    struct Slot {
        wl_buffer* buffer = nullptr;
        bool busy = false;
        int64_t version = 0;
    };

    void CopyRect(int32_t from, int32_t to, const PixelRect& rect) const;

    int32_t width_ = 0, height_ = 0;
    size_t bytes_ = 0;
    uint32_t* pixels_ = nullptr; // the mapped pool, every buffer
    std::array<Slot, kCount> slots_{};
    int32_t last_ = -1;
    int64_t version_ = 0;
    std::array<PixelRect, kMaxRects> lastRects_{};
    int32_t lastCount_ = -1; // -1: the whole picture
};

} // namespace platform
