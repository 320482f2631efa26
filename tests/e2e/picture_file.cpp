/*
 * Loads a picture with SDL_image, converts it to three bytes per pixel and packs the rows without
 * gaps; `picture` is left untouched on failure.
 */
#include "tests/e2e/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace e2e {

bool LoadPicture(const std::string& path, Picture& picture, std::string& problem) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        problem = path + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) {
        problem = path + ": cannot convert to RGB: " + SDL_GetError();
        return false;
    }
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.rgb.resize(static_cast<size_t>(rgb->w) * static_cast<size_t>(rgb->h) * 3);
    const auto* rows = static_cast<const uint8_t*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y) {
        // SDL may pad its rows, so the source steps by pitch and the target by width * 3: 3 pixels
        // take 9 bytes, but their pitch may be 12.
        std::memcpy(&picture.rgb[static_cast<size_t>(y) * rgb->w * 3], rows + y * rgb->pitch,
                    static_cast<size_t>(rgb->w) * 3);
    }
    SDL_FreeSurface(rgb);
    return true;
}

} // namespace e2e
