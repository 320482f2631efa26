/*
 * Runs the game's set-up on the null backend and checks both what it leaves in the shared objects
 * and what its errors say. The fixture owns those objects, and SetUpGame fills them from a folder,
 * so a test can inspect them even after set-up has thrown. One test takes the normal path, one a
 * folder with no atlas, and the last calls Check directly to pin down the wording of its message.
 */
#include "directx/check.h"
#include "game_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace game;

using testing_support::GameSetupTest;

TEST_F(GameSetupTest, LeavesTheAtlasBoundBlendingOnAndTheKeyboardAcquired) {
    SetUpGame();
    EXPECT_EQ(dx.D3DDevice->Texture(), dx.Texture.get());
    EXPECT_TRUE(dx.D3DDevice->RasterState().blendEnable);
    EXPECT_EQ(dx.D3DDevice->Width(), 640);
    EXPECT_EQ(dx.D3DDevice->Height(), 480);
    // Two steps: the buffer must match the constant, then the constant itself is pinned at 600 *
    // 32 = 19200, so changing it alone fails here.
    EXPECT_EQ(dx.VertexBuffer->Length(), kVertexBufferBytes);
    EXPECT_EQ(kVertexBufferBytes, 19200u) << "600 vertices of 32 bytes";
    EXPECT_TRUE(dx.DIDevice->Acquired());
    EXPECT_EQ(dx.DIDevice->CooperativeFlags(), 2 | 8) << "non-exclusive, background";
    EXPECT_EQ(dx.DIDevice->BufferSize(), 10000u);
    EXPECT_EQ(dx.DIDevice->EventHandle(), dx.EventHandle);
    // Without this, two handles left at zero would satisfy the comparison above.
    EXPECT_GT(dx.EventHandle, 0);
}

// The error carries the loader's failure as it was made, kind and all.
TEST_F(GameSetupTest, WithoutTheAtlasFailsAfterTheKeyboardNamingThePath) {
    // The folder exists but is given no stick.bmp, so the missing piece is the file, not its
    // directory.
    const auto folder = std::filesystem::temp_directory_path() / "stickgame_no_atlas";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "stick.bmp").string();
    try {
        SetUpGame(folder.string());
        FAIL() << "set-up went through without the atlas";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        // rfind from position 0 can match only at the start, so this is a prefix test; the code
        // that follows "returned " is left open.
        EXPECT_EQ(what.rfind("while loading the picture: CreateTextureFromFileEx returned ", 0), 0u)
            << what;
        EXPECT_EQ(what.find("DirectX"), std::string::npos) << what;
        EXPECT_NE(what.find(path + ": file not found"), std::string::npos) << what;
        EXPECT_EQ(e.Failure().code, platform::E_FILENOTFOUND);
        EXPECT_EQ(e.Failure().kind, platform::LoadProblem::kMissing);
        EXPECT_EQ(e.Failure().path, path);
    }
    // dx outlives the throw, so it shows how far set-up got: keyboard acquired, but neither
    // texture nor vertex buffer made.
    EXPECT_TRUE(dx.DIDevice->Acquired()) << "the keyboard came first";
    EXPECT_EQ(dx.Texture, nullptr);
    EXPECT_EQ(dx.VertexBuffer, nullptr);
    std::filesystem::remove_all(folder);
}

// The error says what the game was doing, then the call, its code and the
// API's explanation, then where.
TEST(Check, SaysTheTaskThenNamesTheCallAndTheCode) {
    EXPECT_NO_THROW(Check(0, Task::kDrawingFrame, "Clear"));
    // Non-zero alone is no failure: 1 must pass as 0 does, while 0x8876086C below must throw.
    EXPECT_NO_THROW(Check(1, Task::kDrawingFrame, "Clear"));
    const struct {
        Task task;
        const char* words;
    } cases[] = {
        {Task::kSettingUpGraphics, "while setting up the graphics: "},
        {Task::kSettingUpKeyboard, "while setting up the keyboard: "},
        {Task::kLoadingPicture, "while loading the picture: "},
        {Task::kDrawingFrame, "while drawing a frame: "},
        {Task::kReadingKeyboard, "while reading the keyboard: "},
    };
    for (const auto& c : cases) {
        try {
            Check(platform::D3DERR_INVALIDCALL, c.task, "DrawPrimitive", "why");
            FAIL();
        } catch (const GameError& e) {
            const std::string what = e.what();
            // TestBody is the function GoogleTest's TEST macro defines, so Check must be called
            // directly in it, not from a helper or lambda. The expected prefix stops at the colon,
            // leaving the line number free to change.
            EXPECT_EQ(
                what.rfind(std::string(c.words) +
                               "DrawPrimitive returned 0x8876086C (D3DERR_INVALIDCALL): why in "
                               "TestBody (tests/directx/setup_test.cpp:",
                           0),
                0u)
                << what;
        }
    }
}
