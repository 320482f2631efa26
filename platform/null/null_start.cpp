// The null backend's start, for the game itself run headless
// (stickgame_null): a NullSystem whose program folder is the executable's
// and whose main window is asked to close once STICKGAME_NULL_CLOSE_AFTER_MS
// milliseconds of its fake time have passed. The fake clock jumps over every
// wait, so the run takes only the time its passes take. Kept apart from
// null_system.cpp so that a test may link the null backend beside another
// backend's StartSystem.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/null/null_system.h"
#include "platform/posix/executable_folder.h"

namespace platform {

namespace {

constexpr const char* kCloseAfterVariable = "STICKGAME_NULL_CLOSE_AFTER_MS";

// The run's length from the variable: whole milliseconds, 1 or more; -1
// with `problem` set when it is missing or not such a number.
long long RunLength(std::string& problem) {
    const char* text = std::getenv(kCloseAfterVariable);
    char* end = nullptr;
    errno = 0;
    const long long length = text != nullptr ? std::strtoll(text, &end, 10) : 0;
    if (text == nullptr || end == text || *end != '\0' || errno != 0 || length < 1) {
        problem = std::string("the null backend needs ") + kCloseAfterVariable +
                  ", the milliseconds of play before its window is asked to close, as a "
                  "whole number of 1 or more" +
                  (text != nullptr ? std::string(" (it is \"") + text + "\")" : std::string());
        return -1;
    }
    return length;
}

} // namespace

// A null system for a headless run of the game, or why it cannot be.
std::unique_ptr<System> StartSystem(DisplayLostHandler /*onDisplayLost*/, StartProblem& problem) {
    const long long length = RunLength(problem.detail);
    if (length < 0) {
        return nullptr;
    }
    const std::string folder = ExecutableFolder(problem.detail);
    if (folder.empty()) {
        return nullptr;
    }
    auto system = std::make_unique<NullSystem>();
    system->SetProgramFolder(folder);
    system->CloseMainWindowAfter(std::chrono::milliseconds(length));
    return system;
}

} // namespace platform
