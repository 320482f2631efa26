// Reading a picture file into an RGB Picture for the figure finder.
#pragma once

#include "tests/e2e/sprite_fit.h"

#include <string>

namespace e2e {

// Reads any picture SDL_image knows (PNG, BMP, ...) into `picture`; false with
// `problem` naming the file and the reason if it cannot.
bool LoadPicture(const std::string& path, Picture& picture, std::string& problem);

} // namespace e2e
