// Reading a whole file the program was given the path of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// Called by the texture loader at set-up, on the main thread; blocks while
// the file is read. Reads the regular file at `path` (1 byte up to the loader's
// image::kMaxFileSize) whole into `bytes`. On failure `message` is "<full path>: <reason>" and the
// code says what kind: E_FILENOTFOUND, E_ACCESSDENIED, E_TOOMANYOPENFILES,
// E_OUTOFMEMORY,
// D3DXERR_INVALIDDATA (empty, or shrank while read), E_INVALIDARG (an
// unusable path) or E_FAIL.
HRESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& message);

} // namespace platform
