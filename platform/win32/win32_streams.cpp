// The standard streams on Windows. The program is a GUI one: started from
// Explorer or a shortcut it has no standard streams at all and no console,
// started from a console its report still belongs there, and started with
// its output redirected (or under Wine from a shell) it has them already.
// With neither streams nor a console the C library's streams have no handle
// and writing to them fails without harm; the report then goes only into
// the message box.
#include "platform/system/standard_streams.h"

#include <cstdio>

#include <windows.h>

namespace platform {

namespace {

bool hasStandardError = false;

// Whether the standard handle `which` leads somewhere.
bool Open(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Points `stream`, which has no handle, at the console; whether it went.
bool ToConsole(FILE* stream) {
    return std::freopen("CONOUT$", "w", stream) != nullptr;
}

} // namespace

// Joins the console of the program that started this one, when there is
// one, so that its Ctrl+C reaches the game; stderr, when it has no handle,
// goes to that console. Without a console it is left alone: reopening it on
// NUL fails in a program started with no handles at all. (The game writes
// nothing to stdout.)
bool OpenClosedStandardStreams() {
    const bool hadError = Open(STD_ERROR_HANDLE);
    const bool console = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    hasStandardError = hadError || (console && ToConsole(stderr));
    return true;
}

bool HasStandardError() {
    return hasStandardError;
}

// Windows gives a process handles by the million and the C library's own
// table of 2048 is far beyond what a run holds: nothing can run short here.
std::string DescriptorShortage(int /*needed*/) {
    return "";
}

} // namespace platform
