// The SDL window's presenting through its window surface, under SDL's dummy
// driver on a fake clock: the surface always holds the letterboxed picture a
// full redraw would give, though only the changed rectangles are scaled and
// sent; a frame with nothing changed sends nothing; an expose or a resize
// sends everything once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

#include "platform/desktop/letterbox_scaler.h"
#include "tests/platform/sdl/sdl_test.h"

namespace platform {
namespace {

constexpr int32_t kW = 640, kH = 480;
constexpr std::chrono::milliseconds kAfterRefresh(17);

class WindowSurface : public testing::SdlTest {
  protected:
    WindowSurface() : frame_(static_cast<size_t>(kW) * kH) {
        for (size_t i = 0; i < frame_.size(); ++i) {
            frame_[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
        }
    }

    // Offers the frame, a refresh after the last, with what changed.
    void Show(bool whole, std::span<const FrameRect> changed) {
        clock.Advance(kAfterRefresh);
        ASSERT_TRUE(window->WantsFrame());
        ASSERT_TRUE(window->ShowFrame({frame_.data(), kW, kH, kW, whole, changed}))
            << window->LastError();
    }

    // Paints a rectangle of the frame a new colour.
    void Paint(const FrameRect& r, uint32_t colour) {
        for (int32_t y = r.y1; y < r.y2; ++y) {
            for (int32_t x = r.x1; x < r.x2; ++x) {
                frame_[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] = colour;
            }
        }
    }

    // Whether the window surface holds what a full redraw of the frame gives.
    void ExpectSurfaceIsAFullRedraw() {
        SDL_Surface* surface = SDL_GetWindowSurface(window->Handle());
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        LetterboxScaler reference;
        reference.Resize(surface->w, surface->h, kW, kH);
        std::vector<uint32_t> want(static_cast<size_t>(surface->w) *
                                   static_cast<size_t>(surface->h));
        reference.ClearBars(want.data(), surface->w);
        reference.Scale({frame_.data(), kW, kH, kW, true, {}}, {0, 0, kW, kH}, want.data(),
                        surface->w);
        for (int32_t y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int32_t x = 0; x < surface->w; ++x) {
                ASSERT_EQ(row[x] & 0x00FFFFFFu,
                          want[static_cast<size_t>(y) * static_cast<size_t>(surface->w) +
                               static_cast<size_t>(x)])
                    << "pixel " << x << ", " << y;
            }
        }
    }

    std::vector<uint32_t> frame_;
};

TEST_F(WindowSurface, NothingChangedSendsNothingAndAnExposeSendsEverythingOnce) {
    Show(true, {});
    EXPECT_EQ(window->RectsSent(), 1);
    EXPECT_EQ(window->PixelsSent(), kW * kH);
    Show(false, {});
    EXPECT_EQ(window->RectsSent(), 1) << "an unchanged frame was sent";
    const FrameRect moved{10, 20, 50, 80};
    Paint(moved, 0x00FF0000u);
    const std::array<FrameRect, 1> changed{moved};
    Show(false, changed);
    EXPECT_EQ(window->RectsSent(), 2);
    EXPECT_EQ(window->PixelsSent(), kW * kH + 40 * 60) << "only the changed rectangle";
    ExpectSurfaceIsAFullRedraw();
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    window->PumpMessages();
    Show(false, {});
    EXPECT_EQ(window->PixelsSent(), 2 * kW * kH + 40 * 60) << "the expose sent it all";
    Show(false, {});
    EXPECT_EQ(window->RectsSent(), 3) << "and only once";
}

// In a window of any size, after a resize and then frames that change only
// a rectangle each, the surface is what a full redraw would show.
struct SizeCase {
    int width, height;
};

class SizedSurface : public WindowSurface, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizedSurface, HoldsTheLetterboxedPictureOfAFullRedraw) {
    Show(true, {});
    SDL_SetWindowSize(window->Handle(), GetParam().width, GetParam().height);
    window->PumpMessages();
    Show(false, {});
    ExpectSurfaceIsAFullRedraw();
    const int64_t sentBefore = window->RectsSent();
    const FrameRect steps[] = {{100, 200, 140, 260}, {0, 0, 3, 3}, {637, 470, 640, 480}};
    for (const FrameRect& step : steps) {
        Paint(step, 0x0000FF00u + static_cast<uint32_t>(step.x1));
        const std::array<FrameRect, 1> changed{step};
        Show(false, changed);
        ExpectSurfaceIsAFullRedraw();
    }
    EXPECT_EQ(window->RectsSent(), sentBefore + 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizedSurface,
                         ::testing::Values(SizeCase{640, 480}, SizeCase{1280, 960},
                                           SizeCase{1000, 500}, SizeCase{300, 400}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A frame skipped between refreshes keeps its changes for the next one shown.
TEST_F(WindowSurface, ASkippedFramesChangesGoWithTheNextOne) {
    Show(true, {});
    const FrameRect first{5, 5, 25, 25}, second{300, 300, 310, 330};
    Paint(first, 0x000000FFu);
    const std::array<FrameRect, 1> one{first};
    ASSERT_TRUE(window->ShowFrame({frame_.data(), kW, kH, kW, false, one})); // no refresh due
    Paint(second, 0x00FFFFFFu);
    const std::array<FrameRect, 1> two{second};
    Show(false, two);
    ExpectSurfaceIsAFullRedraw();
}

} // namespace
} // namespace platform
