// make_icon ATLAS ICON: cuts the atlas's first cell (the standing stick
// figure) into a PNG icon, pure black made transparent as the game draws it.
// Exit codes: 0 written, 1 the atlas could not be read or the icon written,
// 2 bad arguments; each failure says why on stderr.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace {

// Makes every pure black pixel of the 32-bit RGBA `cell` transparent.
void ClearBlack(SDL_Surface* cell) {
    for (int y = 0; y < cell->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(cell->pixels) + y * cell->pitch);
        for (int x = 0; x < cell->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], cell->format, &r, &g, &b, &a);
            if (r == 0 && g == 0 && b == 0) {
                row[x] = SDL_MapRGBA(cell->format, 0, 0, 0, 0);
            }
        }
    }
}

// Copies the top-left quarter-by-quarter cell of `atlas` into a new RGBA
// surface; null (with `what` set) if SDL refused.
SDL_Surface* CutFirstCell(SDL_Surface* atlas, const char*& what) {
    SDL_Surface* cell =
        SDL_CreateRGBSurfaceWithFormat(0, atlas->w / 4, atlas->h / 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (cell == nullptr) {
        what = "SDL_CreateRGBSurfaceWithFormat";
        return nullptr;
    }
    SDL_Rect source{0, 0, cell->w, cell->h};
    if (SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_NONE) != 0 ||
        SDL_BlitSurface(atlas, &source, cell, nullptr) != 0) {
        what = "SDL_BlitSurface";
        SDL_FreeSurface(cell);
        return nullptr;
    }
    return cell;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon ATLAS ICON.png\n");
        return 2;
    }
    SDL_Surface* atlas = IMG_Load(argv[1]);
    if (atlas == nullptr) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    if (atlas->w < 4 || atlas->h < 4) {
        std::fprintf(stderr, "make_icon: %s: %dx%d is too small for 4 x 4 cells\n", argv[1],
                     atlas->w, atlas->h);
        SDL_FreeSurface(atlas);
        return 1;
    }
    const char* what = "";
    SDL_Surface* cell = CutFirstCell(atlas, what);
    SDL_FreeSurface(atlas);
    if (cell == nullptr) {
        std::fprintf(stderr, "make_icon: %s failed: %s\n", what, SDL_GetError());
        return 1;
    }
    ClearBlack(cell);
    const int saved = IMG_SavePNG(cell, argv[2]);
    SDL_FreeSurface(cell);
    if (saved != 0) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    return 0;
}
