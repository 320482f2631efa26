// Writing a whole text file the program was given the name of: a recorded
// run. Each host supplies both calls. Where there is a file system (the
// desktop, the null backend, Windows: save_file.cpp) the text goes to a
// temporary file beside it first, then is renamed over it, so the file is
// either the whole text or what it was before (a crash or a full disk leaves
// no half file under its name). In the browser (platform/web/web_save.cpp)
// the page offers it as a download under that name.
#pragma once

#include <string>

namespace platform {

// Whether a file can be written at `path` (UTF-8): on a file system, tried
// with the temporary file beside it, which is removed again; false with
// `problem` saying why (a folder there, a file there marked read-only, which
// is not replaced).
bool CanSaveAt(const std::string& path, std::string& problem);

// Writes `text` to `path` (UTF-8); false with `problem` saying why, the file
// at `path` left as it was.
bool SaveWholeFile(const std::string& path, const std::string& text, std::string& problem);

} // namespace platform
