// The controllers' watch on a folder of its own: files stand in for device
// nodes coming and going, FIFOs for controllers' event devices.
#include "platform/controllers/controller_watch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class ControllerWatchTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "watch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        watch_ = std::make_unique<ControllerWatch>(folder_, false);
        std::string error;
        ASSERT_TRUE(watch_->Start(error)) << error;
    }
    void TearDown() override {
        watch_.reset();
        for (const int fd : writers_) {
            close(fd);
        }
        fs::remove_all(folder_);
    }

    // A controller's event device in the folder: a FIFO, whose writer is
    // returned.
    int Device(const std::string& name) {
        const std::string path = folder_ + "/" + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        const int writer = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(writer, 0);
        writers_.push_back(writer);
        return writer;
    }

    // One look without waiting: whether the watch had news (the descriptors
    // it gives were ready), drained as the window drains it.
    bool Woke() {
        std::array<pollfd, ControllerWatch::kMaxFds> fds{};
        const size_t count = watch_->AddTo(fds);
        const int ready = poll(fds.data(), count, 0);
        EXPECT_GE(ready, 0);
        const bool news = watch_->Take(std::span(fds.data(), count));
        EXPECT_EQ(news, ready > 0);
        return news;
    }

    // How many descriptors a wait is given.
    size_t Waited() const {
        std::array<pollfd, ControllerWatch::kMaxFds> fds{};
        return watch_->AddTo(fds);
    }

    std::string folder_;
    std::unique_ptr<ControllerWatch> watch_;
    std::vector<int> writers_;
};

// Nothing plugged, nothing touched: nothing wakes. A node made or removed in
// the folder wakes once.
TEST_F(ControllerWatchTest, ADevicePluggedInOrOutWakesOnce) {
    EXPECT_FALSE(Woke());
    std::ofstream(folder_ + "/event7").put('x');
    EXPECT_TRUE(Woke());
    EXPECT_FALSE(Woke()) << "the folder's news was not drained";
    fs::remove(folder_ + "/event7");
    EXPECT_TRUE(Woke());
    EXPECT_FALSE(Woke());
}

// A followed controller wakes the wait when it has events and is quiet once
// they are read; forgotten, it is no longer waited on.
TEST_F(ControllerWatchTest, AFollowedControllerWakesWhenItHasEvents) {
    const int writer = Device("event3");
    EXPECT_TRUE(Woke()); // the node appeared
    watch_->Follow(0, (folder_ + "/event3").c_str());
    EXPECT_FALSE(watch_->NeedsLooks());
    EXPECT_EQ(Waited(), 2U);
    EXPECT_FALSE(Woke());
    const std::array<char, 72> events{}; // three events' worth
    ASSERT_EQ(write(writer, events.data(), events.size()), 72);
    EXPECT_TRUE(Woke());
    EXPECT_FALSE(Woke()) << "the device's events were not drained";
    watch_->Forget(0);
    EXPECT_EQ(Waited(), 1U);
    ASSERT_EQ(write(writer, events.data(), events.size()), 72);
    EXPECT_FALSE(Woke());
}

// A device that has gone (its node hangs up) wakes once and is then no
// longer waited on: it cannot make the wait spin.
TEST_F(ControllerWatchTest, AControllerThatHasGoneIsNotWaitedOnAgain) {
    Device("event4");
    EXPECT_TRUE(Woke());
    watch_->Follow(2, (folder_ + "/event4").c_str());
    close(writers_.back());
    writers_.pop_back();
    EXPECT_TRUE(Woke());
    EXPECT_EQ(Waited(), 1U);
    EXPECT_FALSE(Woke());
    EXPECT_FALSE(watch_->NeedsLooks());
}

// A controller without an event device in the folder cannot be waited on:
// the window must look at it until it is closed.
TEST_F(ControllerWatchTest, AControllerWithoutAnEventDeviceNeedsLooks) {
    const std::string missing = folder_ + "/event9";
    const std::string joystick = folder_ + "/js0";
    const struct {
        const char* path;
        const char* what;
    } cases[] = {
        {nullptr, "a virtual controller"},
        {"/dev/hidraw0", "a hidraw device"},
        {joystick.c_str(), "a joystick node"},
        {missing.c_str(), "an event device that cannot be opened"},
    };
    for (const auto& c : cases) {
        watch_->Follow(5, c.path);
        EXPECT_TRUE(watch_->NeedsLooks()) << c.what;
        EXPECT_EQ(Waited(), 1U) << c.what;
        watch_->Forget(5);
        EXPECT_FALSE(watch_->NeedsLooks()) << c.what;
    }
}

// A machine without an input folder has no controllers yet: no error.
TEST(ControllerWatch, AMissingFolderIsNoError) {
    ControllerWatch watch("/nonexistent/input", false);
    std::string error;
    EXPECT_TRUE(watch.Start(error)) << error;
}

} // namespace
} // namespace platform
