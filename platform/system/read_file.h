// Reading a whole file the program was given the path of, and naming it in
// messages. Each backend supplies both: the desktop and the null backend
// with POSIX calls (platform/posix/), the browser by fetching it from beside
// the page (platform/web/), Windows with CreateFileW (platform/win32/; the
// null backend uses it too in the Windows build). What every ReadWholeFile
// refuses whatever its host (an unusable path, an empty or oversized file)
// is written once beside this, in read_checks.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/load_failure.h"
#include "platform/types.h"

namespace platform {

// Called by the texture loader at set-up, on the main thread; blocks while
// the file is read. Reads the regular file at `path` (1 byte up to `maxBytes`)
// whole into `bytes`. On failure `failure` holds the file's FullPath, the
// reason and the kind, and the code returned says what kind too:
// E_FILENOTFOUND, E_ACCESSDENIED, E_TOOMANYOPENFILES, E_OUTOFMEMORY (no memory,
// or more than `maxBytes`), D3DXERR_INVALIDDATA (empty, or shrank while read),
// E_INVALIDARG (an unusable path) or E_FAIL.
HRESULT ReadWholeFile(const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes,
                      LoadFailure& failure);

// Called when a message names a file: `path` as the backend finds it (made
// absolute against the working folder on the desktop; a URL as given), NUL
// bytes shown as \0, and "(empty path)" for an empty one.
std::string FullPath(const std::string& path);

} // namespace platform
