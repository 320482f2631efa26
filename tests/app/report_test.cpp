// The report's words: the sentence a player reads for each kind of error and
// each kind of fault in a file, escapes that keep a line one line, and the
// hint for a box SDL could not show.
#include "app/report.h"

#include "directx/check.h"
#include "game/error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

using namespace game;

namespace {

TEST(Report, ControlCharactersBecomeEscapes) {
    EXPECT_EQ(OneLine("a\nb\tc\rd\x01\x1F\x7F"
                      "e é"),
              "a\\nb\\tc\\rd\\x01\\x1F\\x7Fe é");
    EXPECT_EQ(OneLine("/plain/path with spaces"), "/plain/path with spaces");
}

TEST(Report, SentenceSaysStartOrStopAndUsesTheErrorsOwnWords) {
    const GameError picture("while loading the picture", "x", "y",
                            "its picture file is damaged: /p");
    EXPECT_EQ(SentenceFor(picture, false),
              "stickgame cannot start: its picture file is damaged: /p");
    EXPECT_EQ(SentenceFor(picture, true), "stickgame stopped: its picture file is damaged: /p");
    const GameError internal("Overflow", "", "Physics (game/physics.cpp:1)");
    EXPECT_EQ(SentenceFor(internal, true),
              "stickgame stopped: it met an error it cannot recover from");
    EXPECT_EQ(SentenceFor(std::runtime_error("x"), false),
              "stickgame cannot start: it met an error while setting up");
    EXPECT_EQ(SentenceFor(std::bad_alloc(), true), "stickgame stopped: it ran out of memory");
}

// A LoadError as the atlas's load raises it, for a failure of `kind`.
LoadError AtlasError(platform::LoadProblem kind, const std::string& reason) {
    return LoadError("CreateTextureFromFileEx returned ...", "CreateResources",
                     {platform::E_FAIL, kind, "/games/stick.bmp", reason, "TGA", "BMP or PNG"});
}

// Each kind of fault the loader can name becomes its own sentence about the
// file; a failure that is no fault of the file has none of its own.
TEST(Report, EachKindOfFileFaultHasItsSentence) {
    using enum platform::LoadProblem;
    const std::pair<platform::LoadProblem, const char*> cases[] = {
        {kMissing, "its picture file was not found"},
        {kUnreadable, "its picture file cannot be read"},
        {kFolder, "its picture file is a folder"},
        {kTooLarge, "its picture file is too large"},
        {kNotAnImage, "its picture file is not a picture"},
        {kDamaged, "its picture file is damaged"},
        {kTooManyOpenFiles, "too many files are open to read its picture file"},
        {kOutOfMemory, "there is not enough memory to load its picture file"},
    };
    for (const auto& [kind, words] : cases) {
        EXPECT_EQ(SentenceFor(AtlasError(kind, "x"), false),
                  std::string("stickgame cannot start: ") + words + ": /games/stick.bmp");
    }
    EXPECT_EQ(SentenceFor(AtlasError(kOther, "PNG decoding is not available"), false),
              "stickgame cannot start: it met an error while setting up");
    // A format the backend does not read names it and the ones it does.
    EXPECT_EQ(SentenceFor(AtlasError(kFormatNotRead, "TGA decoding is not available"), false),
              "stickgame cannot start: its picture file /games/stick.bmp is a TGA picture, which "
              "this version of stickgame cannot read: use BMP or PNG");
}

// The sentence follows the kind the loader set, whatever its words say: a
// folder whose reason reads like a missing file is still a folder.
TEST(Report, TheKindNotTheReasonDecidesTheSentence) {
    using enum platform::LoadProblem;
    EXPECT_EQ(SentenceFor(AtlasError(kFolder, "file not found"), false),
              "stickgame cannot start: its picture file is a folder: /games/stick.bmp");
    EXPECT_EQ(SentenceFor(AtlasError(kDamaged, "is a folder"), true),
              "stickgame stopped: its picture file is damaged: /games/stick.bmp");
}

// Each way the display can fail the game mid-run has its sentence, chosen by
// its kind whatever the host's words say; only a lost connection leaves no
// display to show the box on.
TEST(Report, EachKindOfDisplayFailureHasItsSentence) {
    using Kind = platform::DisplayLoss::Kind;
    const struct {
        Kind kind;
        const char* sentence;
        bool answers;
    } cases[] = {
        {Kind::kConnectionLost, "stickgame stopped: the display connection was lost", false},
        {Kind::kWindowDestroyed, "stickgame stopped: its window was closed by another program",
         true},
        {Kind::kRequestRefused,
         "stickgame stopped: the display refused to go on showing its window", true},
    };
    for (const auto& c : cases) {
        const platform::DisplayLoss loss{c.kind, "BadWindow (invalid Window parameter)"};
        EXPECT_EQ(SentenceFor(loss), c.sentence);
        EXPECT_EQ(loss.DisplayAnswers(), c.answers) << c.sentence;
    }
}

TEST(Report, BoxHintSaysWhatInstallsTheFontsOnlyWhenTheyAreWhatIsMissing) {
    using Kind = platform::MessageBoxProblem::Kind;
    const std::string fonts = MessageBoxHint({Kind::kNoFonts, "no font here", "install fonts-x"});
    EXPECT_NE(fonts.find("no font here"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("install fonts-x"), std::string::npos) << fonts;
    // The kind decides, not the words: a box that failed otherwise names no remedy,
    // whatever its host's words say.
    const std::string other =
        MessageBoxHint({Kind::kOther, "font pipe() failed", "install fonts-x"});
    EXPECT_NE(other.find("font pipe() failed"), std::string::npos) << other;
    EXPECT_EQ(other.find("install fonts-x"), std::string::npos) << other;
}

} // namespace
