// The null backend itself: what tests read from it must be what happened.
#include "platform/null/null_system.h"
#include "platform/system/key_codes.h"

#include <gtest/gtest.h>

#include <vector>

// The rules of its window that every backend shares are checked by the
// conformance suite (null_conformance_test.cpp); these are the null
// backend's own records and settings.

namespace platform {
namespace {

// The kept picture drops the padding at the end of each source row; after a
// whole frame, a frame that names what changed updates only that.
TEST(NullWindow, KeepsThePictureShownUpdatingOnlyWhatChanged) {
    NullSystem system;
    auto window = system.MakeWindow();
    window->SetWantsFrames(NullWindow::WantsFrames::kEveryFrame);
    const std::vector<uint32_t> first = {1, 2, 0xDEAD, 3, 4, 0xDEAD}; // 2 x 2, pitch 3
    ASSERT_TRUE(window->ShowFrame({first.data(), 2, 2, 3, false, {}})) << window->LastError();
    EXPECT_TRUE(window->LastWhole()) << "the first frame is whole whatever it says";
    EXPECT_EQ(window->LastFrame(), (std::vector<uint32_t>{1, 2, 3, 4}));
    const std::vector<uint32_t> second = {5, 6, 7, 8};
    const FrameRect changed[] = {{1, 0, 2, 1}};
    ASSERT_TRUE(window->ShowFrame({second.data(), 2, 2, 2, false, changed}));
    EXPECT_FALSE(window->LastWhole());
    ASSERT_EQ(window->LastChanged().size(), 1u);
    EXPECT_EQ(window->LastFrame(), (std::vector<uint32_t>{1, 6, 3, 4}));
    EXPECT_EQ(window->FramesShown(), 2);
    EXPECT_FALSE(window->ShowFrame({nullptr, 2, 2, 3, true, {}}));
    EXPECT_NE(window->LastError().find("bad frame"), std::string::npos);
}

// At the refresh rate, the window wants a frame once per refresh of the
// fake clock; the other settings want all or none.
TEST(NullWindow, WantsFramesAsSet) {
    NullSystem system;
    auto window = system.MakeWindow();
    const uint32_t pixel = 0;
    EXPECT_TRUE(window->WantsFrame());
    ASSERT_TRUE(window->ShowFrame({&pixel, 1, 1, 1, true, {}}));
    EXPECT_FALSE(window->WantsFrame());
    system.TestClock().Advance(std::chrono::milliseconds(17));
    EXPECT_TRUE(window->WantsFrame());
    window->SetWantsFrames(NullWindow::WantsFrames::kNoFrames);
    EXPECT_FALSE(window->WantsFrame());
    window->SetWantsFrames(NullWindow::WantsFrames::kEveryFrame);
    ASSERT_TRUE(window->ShowFrame({&pixel, 1, 1, 1, true, {}}));
    EXPECT_TRUE(window->WantsFrame());
    window->SetRefuseFrames(true);
    EXPECT_FALSE(window->ShowFrame({&pixel, 1, 1, 1, true, {}}));
}

TEST(NullSystem, RecordsMessageBoxesAndReportsWhatItWasGiven) {
    NullSystem system;
    auto window = system.MakeWindow();
    EXPECT_TRUE(system.ShowMessageBox(window.get(), "Form1", "its happened").Shown());
    EXPECT_EQ(system.MessagesShown(), 1);
    EXPECT_EQ(system.LastMessageTitle(), "Form1");
    EXPECT_EQ(system.LastMessageText(), "its happened");
    EXPECT_EQ(system.LastMessageOwner(), window.get());
    EXPECT_FALSE(system.HasDisplay());
    system.SetProgramFolder("/opt/game");
    EXPECT_EQ(system.ProgramFolder(), "/opt/game");
    EXPECT_EQ(system.Time().TickCount(), 1'000'000u) << "1000 s of fake uptime";
}

} // namespace
} // namespace platform
