// The standard streams and the process's file descriptors, before anything
// else runs.
#pragma once

#include <string>

// The descriptors a run holds beyond the standard three at most: the display
// connections SDL opens on X11 and the picture file while it is read.
constexpr int kDescriptorsNeeded = 3;

// Called by main first of all: each of fds 0, 1 and 2 that is closed is
// opened on /dev/null. A launcher may start the program with them closed, and
// the first file the program opens would then take one: the report line
// written to stderr would go into it (into the X connection, say). False when
// /dev/null cannot be opened.
bool OpenClosedStandardStreams();

// Called by main before the platform starts, and after a failure whose cause
// is not plain: "" when `needed` more descriptors can be opened, else why not
// ("fewer than 3 file descriptors are free (the limit is 4)").
std::string DescriptorShortage(int needed);
