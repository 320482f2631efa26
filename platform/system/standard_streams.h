// The program's standard streams, its arguments and the room it has for
// files, which are the host's: POSIX descriptors on the desktop, headless and in the browser
// (posix/posix_streams.cpp), Windows handles on Windows
// (win32/win32_streams.cpp). main calls both before anything else runs.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Called by main first of all: makes each standard stream that leads nowhere
// safe to write to. On POSIX each of fds 0, 1 and 2 that is closed is opened
// on /dev/null (a launcher may start the program with them closed, and the
// first file the program opens would then take one: the report line written
// to stderr would go into it, into the X connection, say); false when that
// fails, and the program cannot run safely. On Windows the program joins the
// console of the one that started it, if any, and streams without a handle
// go to that console; started as Explorer starts a program, with no streams
// and no console, they stay without one (writing to them does nothing) and
// this is still true: the program runs, and reports in its message box.
bool OpenClosedStandardStreams();

// Writes `text`, in UTF-8, to stderr as the player's terminal shows it: to a
// Windows console as UTF-16 through the console itself, so that accented and
// CJK letters in a path show as they are whatever the console's code page;
// anywhere else the bytes as they are. Called by the report.
void WriteStandardError(const std::string& text);

// Whether stderr leads somewhere someone may read it: a terminal, a console,
// a file or a pipe (POSIX's /dev/null counts). False on Windows for a
// program started with no streams and no console, and in the browser, where
// stderr is the console. Called by main after OpenClosedStandardStreams.
bool HasStandardError();

// Called by main: the arguments after the program's name, in UTF-8. On POSIX
// argv as it is; on Windows the wide command line (GetCommandLineW) split as
// the C runtime splits it, since argv has them in the ANSI code page, where
// a file named in other letters is lost. False with `problem` when the
// system cannot split it.
bool ProgramArguments(int argc, char** argv, std::vector<std::string>& arguments,
                      std::string& problem);

// "" when `needed` more files can be opened (at most 8 are tried), else why
// not, in words ("fewer than 3 more file descriptors can be opened (the
// limit, ulimit -n, is 4)"). Called by main before the platform starts, and
// after a failure whose cause is not plain.
std::string DescriptorShortage(int needed);

} // namespace platform
