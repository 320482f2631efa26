// The report's words: the sentence a player reads for each kind of error,
// escapes that keep a line one line, and the hint for a box SDL could not show.
#include "app/report.h"

#include "game/error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace game;

namespace {

TEST(Report, ControlCharactersBecomeEscapes) {
    EXPECT_EQ(OneLine("a\nb\tc\rd\x01\x1F\x7F"
                      "e é"),
              "a\\nb\\tc\\rd\\x01\\x1F\\x7Fe é");
    EXPECT_EQ(OneLine("/plain/path with spaces"), "/plain/path with spaces");
}

TEST(Report, SentenceSaysStartOrStopAndUsesTheErrorsOwnWords) {
    const GameError picture("DirectX call failed", "x", "y", "its picture file is damaged: /p");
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

TEST(Report, BoxHintNamesThePackagesOnlyWhenTheyAreWhatIsMissing) {
    for (const char* problem : {"SDL_ShowSimpleMessageBox failed: Couldn't load font -*-*-medium",
                                "SDL_ShowSimpleMessageBox failed: zenity reported error or failed "
                                "to launch: 129"}) {
        EXPECT_NE(MessageBoxHint(problem).find("xfonts-base"), std::string::npos) << problem;
    }
    const std::string other = MessageBoxHint("SDL_ShowSimpleMessageBox failed: pipe() failed");
    EXPECT_EQ(other.find("xfonts-base"), std::string::npos);
    EXPECT_NE(other.find("pipe() failed"), std::string::npos);
}

} // namespace
