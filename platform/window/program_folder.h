// The folder that holds the program file, and the system's path separator.
#pragma once

#include <string>

namespace platform {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Called at set-up to find files shipped next to the program. The folder of
// the executable itself (not the working directory), without a trailing
// separator. Throws std::runtime_error naming SDL's reason when the system
// cannot say where the program is.
std::string ProgramFolder();

} // namespace platform
