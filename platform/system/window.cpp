#include "platform/system/window.h"

namespace platform {

namespace {

constexpr int32_t kMaxIconSide = 1024;
constexpr int32_t kMaxFrameSide = 16384;

} // namespace

// Whether an icon can be shown, in the words of a failing SetIcon.
std::string IconProblem(const uint32_t* argb, int32_t width, int32_t height) {
    if (argb == nullptr || width <= 0 || height <= 0 || width > kMaxIconSide ||
        height > kMaxIconSide) {
        return "SetIcon: the icon must be 1 to 1024 pixels on each side, got " +
               std::to_string(width) + " x " + std::to_string(height);
    }
    return "";
}

// Whether a frame can be read, in the words of a failing ShowFrame.
std::string FrameProblem(const FrameView& frame) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
        frame.width > kMaxFrameSide || frame.height > kMaxFrameSide || frame.pitch < frame.width) {
        return "ShowFrame: bad frame " + std::to_string(frame.width) + " x " +
               std::to_string(frame.height) + ", pitch " + std::to_string(frame.pitch);
    }
    return "";
}

} // namespace platform
