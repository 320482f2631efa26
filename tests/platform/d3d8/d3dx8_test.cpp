/*
 * Loads pictures from disk into textures through CreateTextureFromFileEx and checks texels, sizes
 * and error reports. Each test gets its own device and temporary folder from the fixture; most
 * write a small BMP there, load it, then look at the texture or at the failure the loader
 * recorded. The loader keeps its last failure between calls, so LastError and LastFailure have to
 * be read before the next load.
 */
#include "every_frame.h"
#include "platform/d3d8/constants.h"
#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/direct3d8.h"
#include "platform/d3d8/texture.h"
#include "tests/platform/image/encode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace platform;

namespace {

struct LoaderFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the texture goes before the
    // device, and the device before the window and system it was made with. Keep the order when
    // adding members.
    NullSystem system;
    std::unique_ptr<NullWindow> shownWindow = EveryFrameWindow(system);
    NullWindow& window = *shownWindow;
    Direct3D8 d3d{D3DDISPLAYMODE{640, 480, 60, D3DFMT_X8R8G8B8}, system.Time(), false};
    std::unique_ptr<Direct3DDevice8> device;
    D3DX8 d3dx;
    std::unique_ptr<Direct3DTexture8> texture;
    std::filesystem::path folder;

    void SetUp() override {
        D3DPRESENT_PARAMETERS p;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.SwapEffect = D3DSWAPEFFECT_FLIP;
        p.Windowed = 1;
        ASSERT_EQ(d3d.CreateDevice(0, D3DDEVTYPE_HAL, &window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   p, device),
                  D3D_OK);
        // The process id and test name keep tests that run at the same time from sharing, or
        // deleting, each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("d3dx8_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The game's call: file size, one level, point filter, opaque black keyed out.
    HRESULT LoadAsTheGameDoes(const std::string& path) {
        return d3dx.CreateTextureFromFileEx(
            device.get(), path, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
            D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0xFF000000, nullptr, nullptr, texture);
    }

    // Writes a width x height 24-bit BMP of `color` with a black top-left texel.
    std::string WriteBmp(int32_t width, int32_t height, uint32_t color) {
        // The palette holds black at index 0 and the colour at index 1. All pixels are set to 1,
        // then the first back to 0, which gives one texel for the colour key to act on.
        image_test::Picture picture{width, height, {}, {0, color}};
        picture.index.assign(static_cast<size_t>(width * height), 1);
        picture.index[0] = 0;
        // The extension says nothing about the format, so a load succeeds only if the loader goes
        // by the content. Each call in a test overwrites the same file.
        const std::string path = (folder / "picture.dat").string();
        image_test::WriteFile(path, image_test::MakeBmp(picture, {.bits = 24}));
        return path;
    }
};

} // namespace

TEST_F(LoaderFixture, LoadsTheAtlasWithBlackKeyedOut) {
    D3DXIMAGE_INFO info;
    ASSERT_EQ(d3dx.CreateTextureFromFileEx(device.get(), STICK_BMP, D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                           0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_POINT,
                                           D3DX_FILTER_POINT, 0xFF000000, &info, nullptr, texture),
              D3D_OK)
        << d3dx.LastError();
    EXPECT_EQ(info.Width, 256u);
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Height(), 256);
    EXPECT_EQ(texture->Format(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(texture->Pool(), D3DPOOL_MANAGED);
    EXPECT_EQ(texture->Texel(0, 0), 0u) << "black became transparent black";
    // With 64-pixel cells, (32, 160) is the middle of column 0 in row 2, whose top edge is at v =
    // 0.5.
    const uint32_t tile = texture->Texel(32, 160); // inside the first block tile
    EXPECT_EQ(tile >> 24, 0xFFu) << "tiles stay opaque";
}

TEST_F(LoaderFixture, ContentDecidesTheFormatAndSidesBecomePowersOfTwo) {
    const std::string path = WriteBmp(3, 5, 0x00336699);
    ASSERT_EQ(LoadAsTheGameDoes(path), D3D_OK) << d3dx.LastError();
    // Each side is rounded up on its own to a power of two: 3 becomes 4 and 5 becomes 8.
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 8);
    EXPECT_EQ(texture->Texel(0, 0), 0u);
    // A 24-bit BMP stores no alpha, so the loader has to supply 0xFF for texels that are not keyed
    // out.
    EXPECT_EQ(texture->Texel(3, 7), 0xFF336699u);
}

// Each filter scales a 3 x 5 picture (its keyed black corner transparent) to
// 4 x 8 as its name says: none copies it to the top-left, point picks the
// nearest texel, linear blends the corner with its neighbour.
TEST_F(LoaderFixture, EachFilterScalesAsItsNameSays) {
    const std::string path = WriteBmp(3, 5, 0x00336699);
    struct Case {
        const char* name;
        uint32_t filter;
        uint32_t nearCorner, farCorner; // texels (1, 0) and (3, 7)
    };
    // Linear at (1, 0) samples x = 1.5 * 3 / 4 - 0.5 = 0.625, so it takes 0.625 of the colour and
    // 0.375 of the keyed corner: alpha 255 * 0.625 gives 0x9F, and 0x33 gives 0x20. The corner
    // counts as 0 in alpha too, so keying comes before scaling. With no filter, (3, 7) lies
    // outside the copied 3 x 5 area and stays 0.
    const Case cases[] = {
        {"none", D3DX_FILTER_NONE, 0xFF336699, 0},
        {"point", D3DX_FILTER_POINT, 0xFF336699, 0xFF336699},
        {"linear", D3DX_FILTER_LINEAR, 0x9F204060, 0xFF336699},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(d3dx.CreateTextureFromFileEx(device.get(), path, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, c.filter, c.filter,
                                               0xFF000000, nullptr, nullptr, texture),
                  D3D_OK)
            << c.name << ": " << d3dx.LastError();
        EXPECT_EQ(texture->Texel(1, 0), c.nearCorner) << c.name;
        EXPECT_EQ(texture->Texel(3, 7), c.farCorner) << c.name;
    }
}

// A failure keeps the loader's failure whole: code, kind, file and reason.
TEST_F(LoaderFixture, FailuresNameThePathTheReasonAndTheKind) {
    const std::string missing = (folder / "stick.bmp").string();
    EXPECT_EQ(LoadAsTheGameDoes(missing), E_FILENOTFOUND);
    EXPECT_EQ(d3dx.LastError(), missing + ": file not found");
    EXPECT_EQ(d3dx.LastFailure().code, E_FILENOTFOUND);
    EXPECT_EQ(d3dx.LastFailure().kind, LoadProblem::kMissing);
    EXPECT_EQ(d3dx.LastFailure().path, missing);
    // A failed load leaves the caller's texture pointer null.
    EXPECT_EQ(texture, nullptr);

    // A folder exists but cannot be read as a picture, so it gets its own code and kind instead of
    // passing for a missing file.
    EXPECT_EQ(LoadAsTheGameDoes(folder.string()), E_ACCESSDENIED);
    EXPECT_EQ(d3dx.LastFailure().kind, LoadProblem::kFolder);
    EXPECT_EQ(d3dx.LastError(), folder.string() + ": is a folder");

    const std::string path = WriteBmp(2, 2, 0xFFFFFF);
    ASSERT_EQ(LoadAsTheGameDoes(path), D3D_OK);
    EXPECT_EQ(d3dx.LastError(), "") << "a success clears the last error";
    EXPECT_EQ(d3dx.LastFailure().code, S_OK);
}

TEST_F(LoaderFixture, RefusesArgumentsItCannotHonour) {
    const std::string path = WriteBmp(2, 2, 0xFFFFFF);
    PALETTEENTRY palette[256];
    // The defaults describe a call that would succeed, and each row below changes a single
    // argument, so a refusal can be put down to that argument alone. A new row should keep to
    // this.
    struct Case {
        const char* name;
        int32_t mipLevels = 1;
        uint32_t usage = 0;
        int32_t format = D3DFMT_UNKNOWN;
        uint32_t filter = D3DX_FILTER_POINT;
        int32_t width = D3DX_DEFAULT;
        PALETTEENTRY* palette = nullptr;
        uint32_t mipFilter = D3DX_FILTER_POINT;
    };
    const Case cases[] = {
        {"a full mip chain", 0},
        {"render target usage", 1, 1},
        {"X8R8G8B8", 1, 0, D3DFMT_X8R8G8B8},
        {"triangle filter", 1, 0, D3DFMT_UNKNOWN, 4},
        {"width beyond the device", 1, 0, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, 8192},
        {"palette out", 1, 0, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, D3DX_DEFAULT, palette},
        {"box mip filter", 1, 0, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, D3DX_DEFAULT, nullptr, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d3dx.CreateTextureFromFileEx(device.get(), path, c.width, D3DX_DEFAULT,
                                               c.mipLevels, c.usage, c.format, D3DPOOL_MANAGED,
                                               c.filter, c.mipFilter, 0xFF000000, nullptr,
                                               c.palette, texture),
                  D3DERR_INVALIDCALL)
            << c.name;
        // The file itself is fine, yet the message still has to name it, so that a log shows which
        // load was refused.
        EXPECT_NE(d3dx.LastError().find(path), std::string::npos) << c.name;
        // kOther separates a refused argument from the file problems kMissing and kFolder.
        EXPECT_EQ(d3dx.LastFailure().kind, LoadProblem::kOther) << c.name;
    }
    EXPECT_EQ(texture, nullptr);
    // The path is valid here, so the missing device is what has to be refused, with an error code
    // rather than a crash.
    EXPECT_EQ(d3dx.CreateTextureFromFileEx(nullptr, path, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, 0,
                                           D3DPOOL_MANAGED, 2, 2, 0, nullptr, nullptr, texture),
              D3DERR_INVALIDCALL);
}
