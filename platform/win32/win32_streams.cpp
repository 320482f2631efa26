// The standard streams on Windows. The program is a GUI one: started from
// Explorer or a shortcut it has no standard streams at all and no console,
// started from a console its report still belongs there, and started with
// its output redirected (or under Wine from a shell) it has them already.
// With neither streams nor a console the C library's streams have no handle
// and writing to them fails without harm; the report then goes only into
// the message box.
#include "platform/system/standard_streams.h"

#include "platform/win32/wide.h"

#include <cstdio>
#include <io.h>
#include <string>

#include <shellapi.h>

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

// A console shows what it is handed in its code page, which is seldom UTF-8:
// it is handed UTF-16 instead. A file or a pipe gets the UTF-8 bytes.
void WriteStandardError(const std::string& text) {
    std::fflush(stderr);
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stderr)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0) {
        const int length = static_cast<int>(text.size());
        const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
        if (wide > 0) {
            std::wstring converted(static_cast<size_t>(wide), L'\0');
            ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), wide);
            DWORD written = 0;
            if (::WriteConsoleW(handle, converted.data(), static_cast<DWORD>(wide), &written,
                                nullptr) != 0) {
                return;
            }
        }
    }
    std::fputs(text.c_str(), stderr); // not a console, or one that refused: the bytes
    std::fflush(stderr);
}

bool HasStandardError() {
    return hasStandardError;
}

// Windows gives a process handles by the million and the C library's own
// table of 2048 is far beyond what a run holds: nothing can run short here.
std::string DescriptorShortage(int /*needed*/) {
    return "";
}

// The wide command line split into its words, each as UTF-8; the first, the
// program's name, left out.
bool ProgramArguments(int /*argc*/, char** /*argv*/, std::vector<std::string>& arguments,
                      std::string& problem) {
    arguments.clear();
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) {
        problem = CallFailed("CommandLineToArgvW");
        return false;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Narrow(words[i]));
    }
    LocalFree(words);
    return true;
}

} // namespace platform
