// The path of a file as messages show it. (Reading the file whole is the
// system's: platform/system/read_file.h.)
#pragma once

#include <string>

namespace platform::image {

// Called when a message names a file: the path made absolute against the
// working folder (as given if that fails), NUL bytes shown as \0, and
// "(empty path)" for an empty one.
std::string FullPath(const std::string& path);

} // namespace platform::image
