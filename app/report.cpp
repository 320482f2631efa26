#include "app/report.h"

#include "app/form1.h"
#include "directx/check.h"
#include "game/error.h"
#include "platform/system/standard_streams.h"

#include <cstdio>
#include <new>

namespace {

constexpr size_t kBoxColumns = 72;

// Whether a report is written to stderr as well as shown (LeaveStderrOut).
bool writeToStderr = true;

// The message broken into lines of at most kBoxColumns at spaces (a longer
// word, a path say, keeps a line of its own), so the box fits a screen.
std::string Wrapped(const std::string& message) {
    std::string text;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < message.size()) {
        size_t end = message.find(' ', start);
        if (end == std::string::npos) {
            end = message.size();
        }
        const size_t wordLength = end - start;
        if (lineLength > 0 && lineLength + 1 + wordLength > kBoxColumns) {
            text += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text.append(message, start, wordLength);
        lineLength += wordLength;
        start = end + 1;
    }
    return text;
}

// What a player is told about a file the game could not load, by the kind of
// fault the loader found; empty for a failure that is no fault of the file.
std::string FileProblem(const platform::LoadFailure& failure) {
    using platform::LoadProblem;
    const std::string& path = failure.path;
    switch (failure.kind) {
    case LoadProblem::kMissing:
        return "its picture file was not found: " + path;
    case LoadProblem::kUnreadable:
        return "its picture file cannot be read: " + path;
    case LoadProblem::kFolder:
        return "its picture file is a folder: " + path;
    case LoadProblem::kTooLarge:
        return "its picture file is too large: " + path;
    case LoadProblem::kNotAnImage:
        return "its picture file is not a picture: " + path;
    case LoadProblem::kDamaged:
        return "its picture file is damaged: " + path;
    case LoadProblem::kTooManyOpenFiles:
        return "too many files are open to read its picture file: " + path;
    case LoadProblem::kOutOfMemory:
        return "there is not enough memory to load its picture file: " + path;
    case LoadProblem::kFormatNotRead:
        return "its picture file " + path + " is a " + failure.format +
               " picture, which this version of stickgame cannot read: use " + failure.readable;
    case LoadProblem::kOther:
        break;
    }
    return "";
}

// The error's own words for a player, if it has them: a file's problem, or
// what the error was raised with.
std::string PlainWords(const std::exception& error) {
    if (const auto* load = dynamic_cast<const LoadError*>(&error)) {
        return FileProblem(load->Failure());
    }
    if (const auto* game = dynamic_cast<const game::GameError*>(&error)) {
        return game->Plain();
    }
    return "";
}

// The two lines of a report, each escaped to one line.
std::string Lines(const std::string& sentence, const std::string& detail) {
    return OneLine(sentence) + "\n(" + OneLine(detail) + ")\n";
}

} // namespace

std::string StartFailure(platform::StartProblem::Kind kind) {
    using Kind = platform::StartProblem::Kind;
    switch (kind) {
    case Kind::kNoDisplay:
        return "there is no display to show its window on";
    case Kind::kUnknownDriver:
        return "SDL_VIDEODRIVER names a video driver it does not have";
    case Kind::kDriverCannotDraw:
        return "the video driver SDL_VIDEODRIVER names cannot show its window";
    case Kind::kSilent:
        return "the display did not answer";
    case Kind::kLacking:
        return "the display lacks what its window needs";
    case Kind::kOther:
        break;
    }
    return "the system refused what it needs to run";
}

std::string CannotStart(const std::string& what) {
    return std::string(kAppTitle) + " cannot start: " + what;
}

std::string Stopped(const std::string& what) {
    return std::string(kAppTitle) + " stopped: " + what;
}

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c == '\r') {
            line += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            line += escape;
        } else {
            line += c;
        }
    }
    return line;
}

std::string SentenceFor(const std::exception& error, bool started) {
    const std::string plain = PlainWords(error);
    if (!plain.empty()) {
        return started ? Stopped(plain) : CannotStart(plain);
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return started ? Stopped("it ran out of memory")
                       : CannotStart("there is not enough memory");
    }
    return started ? Stopped("it met an error it cannot recover from")
                   : CannotStart("it met an error while setting up");
}

std::string MessageBoxHint(const platform::MessageBoxProblem& problem) {
    std::string hint = "the message box could not be shown (" + problem.detail + ")";
    if (problem.kind == platform::MessageBoxProblem::Kind::kNoFonts) {
        hint += "; it needs the fonts it draws with: " + problem.remedy;
    }
    return hint;
}

void LeaveStderrOut() {
    writeToStderr = false;
}

void ReportOnStderr(const std::string& sentence, const std::string& detail) {
    if (!writeToStderr) {
        return;
    }
    platform::WriteStandardError(Lines(sentence, detail));
}

void ReportFatal(platform::System* system, const std::string& sentence, const std::string& detail) {
    ReportOnStderr(sentence, detail);
    if (system == nullptr || !system->HasDisplay()) {
        return;
    }
    // The program is ending: from here SIGINT and SIGTERM end it at once, even
    // while the box waits for its OK.
    system->ReleaseStopRequests();
    const std::string text =
        Wrapped(OneLine(sentence)) + "\n\n" + Wrapped("(" + OneLine(detail) + ")");
    const platform::MessageBoxProblem problem = system->ShowErrorReport(kAppTitle, text);
    if (!problem.Shown() && writeToStderr) {
        platform::WriteStandardError(std::string(kAppTitle) + ": " +
                                     OneLine(MessageBoxHint(problem)) + "\n");
    }
}
