// What kind of fault a failed image load met, for a report in plain words.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::image {

enum class LoadProblem {
    kMissing,          // no file there
    kUnreadable,       // there, but it cannot be read (permissions, not a file, a read error)
    kFolder,           // a folder, not a file
    kTooLarge,         // the file or the picture in it is larger than the loader takes
    kNotAnImage,       // empty, or in no format the loader knows
    kDamaged,          // in a known format, but cut short or inconsistent
    kTooManyOpenFiles, // the process or the system has no file descriptor to spare
    kOutOfMemory,      // no memory to read or decode it
    kOther,            // not a fault of the file (a bad call, say)
};

// Called by a program that reports a failed LoadTextureImage (or the texture
// loader above it): the kind of fault, from the result code and the message
// the loader set for `path` ("<full path>: <reason>").
LoadProblem ProblemOf(HRESULT code, const std::string& path, const std::string& message);

} // namespace platform::image
