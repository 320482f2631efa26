// BMP files for the decoder of our own, shared by the desktop test (which
// holds our texels and refusals against SDL_image's) and the browser build's
// test (which holds them against the pictures the files were written from).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/image/encode.h"

namespace image_test {

struct BmpCase {
    std::string name;
    Bytes file;
    std::optional<Picture> expected; // the texels, when known from how the file was written
    std::string refusal;             // the reason, for a file that must be refused
};

// Every case: each depth, compression, header kind and row order; every
// 16-bit value under each bit-field layout; runs that leave their row or the
// picture or name indices past the palette; indices past the palette in
// plain rows; unknown bit fields.
std::vector<BmpCase> BmpCases();

} // namespace image_test
