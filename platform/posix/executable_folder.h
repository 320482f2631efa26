// The folder of the running executable, read from /proc/self/exe: the
// program folder of the backends whose host library does not say it (the
// null backend's headless game, Wayland).
#pragma once

#include <string>

namespace platform {

// The folder without a trailing separator ("/" for the root); "" with
// `problem` set when the system cannot say.
std::string ExecutableFolder(std::string& problem);

} // namespace platform
