// The report of an error that ends the program. It says first, in a sentence
// a player understands, what went wrong ("stickgame cannot start: its picture
// file was not found: /games/stick.bmp"), then on a line of its own the
// technical detail as the code that failed gave it. Both lines go to stderr
// and, where a display exists, into a message box titled with the
// application's title. Control characters (a newline in a folder's name, say)
// are written as escapes, so each line stays one line.
#pragma once

#include "platform/system/system.h"

#include <exception>
#include <string>

// Reports `sentence` and `detail` as the program ends, on `system` (null:
// none started, so stderr only). Called by main only.
void ReportFatal(platform::System* system, const std::string& sentence, const std::string& detail);

// Reports on stderr only, for when no message box can be shown (the display
// is gone). Safe to call from inside a failing X call.
void ReportOnStderr(const std::string& sentence, const std::string& detail);

// Called by main when stderr leads nowhere (on Windows, a program started as
// Explorer starts one, with no streams and no console): from then on a
// report goes only into the message box.
void LeaveStderrOut();

// The sentence a player reads for an error that nothing caught: for a file
// that could not be loaded, what kind of fault it has and which file it is;
// else the error's own words where it has them, else what kind of failure it
// was. `started` tells whether the game had got as far as showing its window.
std::string SentenceFor(const std::exception& error, bool started);

// What a player is told when the platform could not start, by the kind of
// problem it met (without "stickgame cannot start: ").
std::string StartFailure(platform::StartProblem::Kind kind);

// "stickgame cannot start: <what>" and "stickgame stopped: <what>".
std::string CannotStart(const std::string& what);
std::string Stopped(const std::string& what);

// `text` with every control character written as an escape (\n, \t, \r,
// \xNN), so that it prints as one line.
std::string OneLine(const std::string& text);

// The line for a message box the system could not show, in the host's words;
// when it failed for want of the fonts it draws with, the line says what
// installs them.
std::string MessageBoxHint(const platform::MessageBoxProblem& problem);
