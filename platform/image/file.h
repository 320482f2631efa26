// Reading an image file whole, and the path of a file as messages show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::image {

// Called by LoadTextureImage. Reads the whole file at `path`, a regular file
// of 1 to kMaxFileSize bytes, into `bytes`. On failure `message` is
// "<full path>: <reason>", with the codes LoadTextureImage lists.
HRESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& message);

// Called when a message names a file: the path made absolute against the
// working folder (as given if that fails), NUL bytes shown as \0, and
// "(empty path)" for an empty one.
std::string FullPath(const std::string& path);

} // namespace platform::image
