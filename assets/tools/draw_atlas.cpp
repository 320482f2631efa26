// draw_atlas OUTPUT.bmp: draws the game's texture atlas and writes it as a 24-bit BMP.
//
// The drawing is pure integer-and-double arithmetic with fixed inputs, so the file is the same
// on every run; the build compares it with the committed assets/stick.bmp.
#include "assets/tools/atlas.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Raises the pending SDL error, naming what was being done.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// A blank atlas-sized surface whose pixels are 0x00RRGGBB words.
Surface make_surface() {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, atlas::atlas_size, atlas::atlas_size, 32,
                                             SDL_PIXELFORMAT_RGB888));
    if (!s) {
        fail("cannot create the atlas surface");
    }
    return s;
}

// Draws the atlas into the surface's pixels.
void draw_into(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) {
        fail("cannot lock the atlas surface");
    }
    try {
        atlas::draw_atlas(
            atlas::Canvas(static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h));
    } catch (...) {
        SDL_UnlockSurface(s);
        throw;
    }
    SDL_UnlockSurface(s);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_atlas OUTPUT.bmp\n");
        return 2;
    }
    try {
        Surface s = make_surface();
        draw_into(s.get());
        if (SDL_SaveBMP(s.get(), argv[1]) != 0) {
            fail(std::string("cannot write ") + argv[1]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}
