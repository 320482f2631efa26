// What every backend's ReadWholeFile refuses before, while and after it asks
// its host, written once: a path no host can open, a file whose size the
// loader does not take, and one that shrank while it was read. Each failure
// names the file as FullPath does and carries its kind and the player's
// words, the same on every backend. And the path as every FullPath shows it
// before its host names it in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/load_failure.h"
#include "platform/types.h"

namespace platform {

// Called by ReadWholeFile first, before the host sees `path`: refuses an
// empty path and one with a NUL byte inside (E_INVALIDARG, kUnreadable).
HRESULT CheckPathToRead(const std::string& path, LoadFailure& failure);

// Called by ReadWholeFile once the host has said how long the file is:
// refuses an empty file (D3DXERR_INVALIDDATA, kNotAnImage) and one of more
// than `maxBytes` bytes (E_OUTOFMEMORY, kTooLarge).
HRESULT CheckSizeToRead(const std::string& path, int64_t size, int64_t maxBytes,
                        LoadFailure& failure);

// Called by ReadWholeFile before the host reads: makes `bytes` `size` bytes
// long, or refuses with E_OUTOFMEMORY, kOutOfMemory when there is no memory.
HRESULT MakeRoomToRead(const std::string& path, size_t size, std::vector<uint8_t>& bytes,
                       LoadFailure& failure);

// Called by ReadWholeFile when the host's file ends after `done` of the
// `size` bytes it said it had: D3DXERR_INVALIDDATA, kDamaged.
HRESULT RefuseShrunkRead(const std::string& path, size_t done, size_t size, LoadFailure& failure);

// Called by each backend's FullPath: `path` with NUL bytes shown as \0, and
// "(empty path)" for an empty one.
std::string ShownPath(const std::string& path);

} // namespace platform
