/*
 * Copies the atlas's top-left cell, row by row, into a temporary buffer for the window, and passes
 * either failure back as text in `problem`.
 */
#include "app/icon.h"

#include <vector>

bool SetIconFromAtlas(platform::Window& window, const platform::Direct3DTexture8& atlas,
                      std::string& problem) {
    const int32_t width = atlas.Width() / 4;
    const int32_t height = atlas.Height() / 4;
    // Integer division gives 0 for a side under 4 texels, leaving no picture to pass.
    if (width < 1 || height < 1) {
        problem = "the atlas is too small for a 4 x 4 grid";
        return false;
    }
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(atlas.Texel(x, y));
        }
    }
    if (!window.SetIcon(pixels.data(), width, height)) {
        problem = window.LastError();
        return false;
    }
    return true;
}
