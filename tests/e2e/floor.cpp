// floor: the least a program that shows a moving figure the way the game does
// costs on X11, for measure.sh to run beside the game walking. An SDL window
// of 640 x 480 named "floor", drawn through its window surface as the game's
// is (no OpenGL), in which a 64 x 64 patch moves two pixels a display
// refresh, across and back; each refresh it polls SDL's events, paints the
// patch where it moved and sends only the rectangle it covered then and now
// (SDL_UpdateWindowSurfaceRects), then sleeps to the next refresh on the
// monotonic clock. It ends on a close request or SIGTERM (SDL's SDL_QUIT).
//
// Exit codes: 0 closed, 1 SDL refused something, which it names on stderr.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kPatch = 64;
constexpr int kStep = 2;
constexpr uint32_t kGround = 0x00C0C0C0u;
constexpr uint32_t kFigure = 0x00202020u;

int Fail(const char* call) {
    std::fprintf(stderr, "floor: %s failed: %s\n", call, SDL_GetError());
    return 1;
}

// Fills a rectangle of the surface (32-bit pixels) with `colour`.
void Fill(SDL_Surface* surface, const SDL_Rect& rect, uint32_t colour) {
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        std::fill_n(pixels + y * pitch + rect.x, rect.w, colour);
    }
}

// Adds a period of `ns` nanoseconds to a point of the monotonic clock.
void Advance(timespec& time, long ns) {
    time.tv_nsec += ns;
    while (time.tv_nsec >= 1'000'000'000L) {
        time.tv_nsec -= 1'000'000'000L;
        ++time.tv_sec;
    }
}

// Whether SDL's queue holds a request to end.
bool QuitAsked() {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event) == 1) {
        quit = quit || event.type == SDL_QUIT;
    }
    return quit;
}

} // namespace

int main(int /*argc*/, char** /*argv*/) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return Fail("SDL_Init");
    }
    if (SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") == SDL_FALSE) {
        return Fail("SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)");
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, 0);
    if (window == nullptr) {
        return Fail("SDL_CreateWindow");
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) != 0) {
        return Fail("SDL_GetCurrentDisplayMode");
    }
    const long period = 1'000'000'000L / (mode.refresh_rate > 0 ? mode.refresh_rate : 60);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        return Fail("SDL_GetWindowSurface (32-bit pixels)");
    }
    Fill(surface, SDL_Rect{0, 0, kWidth, kHeight}, kGround);
    if (SDL_UpdateWindowSurface(window) != 0) {
        return Fail("SDL_UpdateWindowSurface");
    }
    const int y = kHeight - 2 * kPatch;
    int x = 0;
    int step = kStep;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!QuitAsked()) {
        const int from = x;
        if (x + step < 0 || x + step + kPatch > kWidth) {
            step = -step;
        }
        x += step;
        Fill(surface, SDL_Rect{from, y, kPatch, kPatch}, kGround);
        Fill(surface, SDL_Rect{x, y, kPatch, kPatch}, kFigure);
        const SDL_Rect changed{std::min(from, x), y, kPatch + kStep, kPatch};
        if (SDL_UpdateWindowSurfaceRects(window, &changed, 1) != 0) {
            return Fail("SDL_UpdateWindowSurfaceRects");
        }
        Advance(next, period);
        const int slept = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        if (slept != 0 && slept != EINTR) {
            std::fprintf(stderr, "floor: clock_nanosleep failed: error %d\n", slept);
            return 1;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
