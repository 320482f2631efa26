// A window for device tests: a fixed client size, and the frames it was
// shown kept in memory.
#pragma once

#include "platform/window/device_window.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class FakeWindow final : public platform::DeviceWindow {
  public:
    FakeWindow(int32_t width = 640, int32_t height = 480) : width_(width), height_(height) {}

    void ClientSize(int32_t& width, int32_t& height) const override {
        width = width_;
        height = height_;
    }

    bool WantsFrame() const override { return wantsFrames; }

    bool ShowFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override {
        ++framesShown;
        // The pitch counts pixels, not bytes, since it moves a uint32_t pointer. Any row padding
        // is kept, so pixel (x, y) is at y * pitch + x.
        lastFrame.assign(pixels, pixels + static_cast<size_t>(pitch) * height);
        lastWidth = width;
        // A frame reported as failed has still been counted and copied, so a test can tell it from
        // one never offered.
        return showSucceeds;
    }

    bool showSucceeds = true;
    bool wantsFrames = true;
    int framesShown = 0;
    int32_t lastWidth = 0;
    std::vector<uint32_t> lastFrame;

  private:
    int32_t width_;
    int32_t height_;
};
