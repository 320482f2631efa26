// Saving a whole file (a recorded run): through FILE.part, renamed over FILE, in a folder
// named with accents and CJK letters (on Windows the names go to the system
// wide); a folder that is missing, or a folder where the file should be, is
// refused and leaves nothing behind; a file marked read-only is not replaced.
#include "platform/system/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh folder named "stick game été 棒人 <test>" in the temporary folder,
// removed after the test.
class SaveFile : public testing::Test {
  protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ =
            fs::temp_directory_path() / PathOf("stick game \u00e9t\u00e9 \u68d2\u4eba " + name);
        fs::remove_all(folder_);
        ASSERT_TRUE(fs::create_directory(folder_));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // The UTF-8 path of `name` in the folder.
    std::string In(const std::string& name) const { return Utf8(folder_ / PathOf(name)); }
    // The names in the folder.
    std::string Listing() const {
        std::string names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            names += Utf8(entry.path().filename()) + ";";
        }
        return names;
    }

    fs::path folder_;
};

TEST_F(SaveFile, TakesThePlaceOfTheFileThereAndLeavesNoTemporaryFile) {
    const std::string file = In("run \u00e9t\u00e9 \u68d2.replay");
    WriteAll(PathOf(file), "an older run, longer than the new one\n");
    std::string problem;
    ASSERT_TRUE(platform::SaveWholeFile(file, "stickgame replay 1\nend\n", problem)) << problem;
    EXPECT_EQ(ReadAll(PathOf(file)), "stickgame replay 1\nend\n");
    EXPECT_EQ(Listing(), "run \u00e9t\u00e9 \u68d2.replay;");
}

TEST_F(SaveFile, CanSaveAtTriesTheFolderAndLeavesNothingThere) {
    std::string problem;
    EXPECT_TRUE(platform::CanSaveAt(In("run.replay"), problem)) << problem;
    EXPECT_EQ(Listing(), "");
}

// Each refused path: what CanSaveAt and SaveWholeFile say, and the folder as it
// was (the folder "a folder" made beforehand, nothing else).
TEST_F(SaveFile, RefusesAMissingFolderOrAFolderInTheFilesPlace) {
    ASSERT_TRUE(fs::create_directory(PathOf(In("a folder"))));
    const struct {
        std::string name;
        std::string problem;
    } cases[] = {
        {"missing folder/run.replay", "it cannot be created"},
        {"a folder", "it is a folder"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        std::string problem;
        EXPECT_FALSE(platform::CanSaveAt(In(refused.name), problem));
        EXPECT_EQ(problem.rfind(refused.problem, 0), 0u) << problem;
        EXPECT_FALSE(platform::SaveWholeFile(In(refused.name), "end\n", problem));
        EXPECT_EQ(Listing(), "a folder;");
        EXPECT_TRUE(fs::is_empty(PathOf(In("a folder"))));
    }
}

// On Windows the rename over a read-only file fails, once the run is played:
// such a file is refused before, on every system alike.
TEST_F(SaveFile, CanSaveAtRefusesAFileMarkedReadOnly) {
    const fs::path file = PathOf(In("kept.replay"));
    WriteAll(file, "a run kept\n");
    const fs::perms writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(file, writable, fs::perm_options::remove);
    std::string problem;
    EXPECT_FALSE(platform::CanSaveAt(Utf8(file), problem));
    EXPECT_EQ(problem, "it is read-only");
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadAll(file), "a run kept\n");
    EXPECT_EQ(Listing(), "kept.replay;");
}

} // namespace
