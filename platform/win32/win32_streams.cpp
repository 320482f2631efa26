// The standard streams on Windows. The program is a GUI one: started from
// Explorer it has no standard streams at all, started from a console its
// report still belongs there, and started with its output redirected (or
// under Wine from a shell) it has them already.
#include "platform/system/standard_streams.h"

#include <cstdio>

#include <windows.h>

namespace platform {

namespace {

// Whether the standard handle `which` leads somewhere.
bool Open(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

// Joins the console of the program that started this one, when there is
// one, so that its Ctrl+C reaches the game; streams that have no handle go
// to that console, else to NUL, so that writing to them is always safe.
bool OpenClosedStandardStreams() {
    const bool hadError = Open(STD_ERROR_HANDLE), hadOutput = Open(STD_OUTPUT_HANDLE);
    const bool console = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (hadError && hadOutput) {
        return true;
    }
    const char* target = console ? "CONOUT$" : "NUL";
    if (!hadError && std::freopen(target, "w", stderr) == nullptr) {
        return false;
    }
    if (!hadOutput && std::freopen(target, "w", stdout) == nullptr) {
        return false;
    }
    return true;
}

// Windows gives a process handles by the million and the C library's own
// table of 2048 is far beyond what a run holds: nothing can run short here.
std::string DescriptorShortage(int /*needed*/) {
    return "";
}

} // namespace platform
