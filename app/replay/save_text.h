// Writing a recorded run to its file: to a temporary file beside it first,
// then renamed over it, so that the file is either the whole run or what it
// was before (a crash or a full disk leaves no half file under its name).
#pragma once

#include <string>

namespace replay {

// Whether a file can be written at `path` (UTF-8), tried with the temporary
// file beside it, which is removed again; false with `problem` saying why
// (a folder there, a file there marked read-only, which is not replaced).
bool CanSaveAt(const std::string& path, std::string& problem);

// Writes `text` to `path` (UTF-8) through the temporary file; false with
// `problem` saying why, the file at `path` left as it was.
bool SaveText(const std::string& path, const std::string& text, std::string& problem);

} // namespace replay
