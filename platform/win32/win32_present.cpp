// Putting frames on screen: the changed rectangles scaled into the window's
// bottom-up DIB and sent with SetDIBitsToDevice.
#include "platform/win32/wide.h"
#include "platform/win32/win32_window.h"

namespace platform {

// Scales what the core hands on (everything after a resize) into the DIB and
// sends those rectangles; nothing when nothing changed or the window is
// minimised.
HostPut Win32Driver::PutFrame(const FrameView& frame, const FramePut& put) {
    RECT client{};
    if (::GetClientRect(hwnd_, &client) == 0) {
        return HostRefusal{WindowProblem::kHostRefused, CallFailed("GetClientRect")};
    }
    const int32_t width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    bool resized = false;
    if (!scaler_.Fits(width, height, frame.width, frame.height)) {
        scaler_.Resize(width, height, frame.width, frame.height);
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        clientWidth_ = width;
        clientHeight_ = height;
        bitmap_.bmiHeader.biWidth = width;
        bitmap_.bmiHeader.biHeight = height; // positive: bottom-up
        resized = true;
    }
    // The top row of the bottom-up DIB is its last; rows go down by -width.
    uint32_t* top = pixels_.data() + static_cast<ptrdiff_t>(height - 1) * width;
    const PutRects sent = scaler_.Put(frame, put, resized, top, -width);
    std::string error;
    for (const PixelRect& rect : sent.Rects()) {
        if (!Send(rect, error)) {
            return HostRefusal{WindowProblem::kHostRefused, error};
        }
    }
    return std::nullopt;
}

// One rectangle of the DIB to the window; its source rows count from the
// DIB's bottom.
bool Win32Driver::Send(const PixelRect& rect, std::string& error) {
    const int lines = ::SetDIBitsToDevice(
        dc_, rect.x, rect.y, static_cast<DWORD>(rect.width), static_cast<DWORD>(rect.height),
        rect.x, clientHeight_ - rect.y - rect.height, 0, static_cast<UINT>(clientHeight_),
        pixels_.data(), &bitmap_, DIB_RGB_COLORS);
    if (lines == 0) {
        error = CallFailed("SetDIBitsToDevice");
        return false;
    }
    ++rectsSent_;
    pixelsSent_ += static_cast<int64_t>(rect.width) * rect.height;
    return true;
}

// The DIB's pixel at (x, y) counted from the top, without its unused byte.
uint32_t Win32Driver::SentPixel(int32_t x, int32_t y) const {
    const size_t row = static_cast<size_t>(clientHeight_ - 1 - y);
    return pixels_.at(row * static_cast<size_t>(clientWidth_) + static_cast<size_t>(x)) &
           0x00FFFFFFu;
}

} // namespace platform
