#include "platform/desktop/fd_wait.h"

#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

namespace platform {
namespace {

// A pipe whose ends close with it.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds.data()), 0); }
    ~Pipe() {
        for (const int fd : fds) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    void Write() const { EXPECT_EQ(write(fds[1], "x", 1), 1); }
    std::array<int, 2> fds{-1, -1};
};

std::array<pollfd, 3> Fds(int a, int b, int c) {
    return {pollfd{a, POLLIN, 0}, pollfd{b, POLLIN, 0}, pollfd{c, POLLIN, 0}};
}

// The wait answers as poll() does: the ready entries marked, the others
// cleared, a negative descriptor passed over, the count of ready ones; and
// nothing ready within the time is 0.
TEST(FdWait, AnswersAsPollDoes) {
    Pipe a, b;
    FdWait wait;
    auto fds = Fds(a.fds[0], -1, b.fds[0]);
    EXPECT_EQ(wait.Wait(fds, 0, 0), 0);
    b.Write();
    fds[2].revents = POLLOUT; // left from before: cleared or set anew
    EXPECT_EQ(wait.Wait(fds, 0, 1000), 1);
    EXPECT_EQ(fds[0].revents, 0);
    EXPECT_EQ(fds[1].revents, 0);
    EXPECT_EQ(fds[2].revents, POLLIN);
    a.Write();
    EXPECT_EQ(wait.Wait(fds, 0, 0), 2); // still unread input stays ready
    EXPECT_EQ(fds[0].revents, POLLIN);
}

// A descriptor closed and its number given to another file: with a new
// version the wait sees the new file; a closed one is POLLNVAL at once.
TEST(FdWait, FollowsDescriptorsAcrossVersions) {
    Pipe a;
    FdWait wait;
    auto fds = Fds(a.fds[0], -1, -1);
    EXPECT_EQ(wait.Wait(fds, 1, 0), 0);
    const int number = a.fds[0];
    close(a.fds[0]);
    a.fds[0] = -1;
    Pipe b; // takes the lowest free numbers: the closed one
    ASSERT_EQ(b.fds[0], number);
    b.Write();
    EXPECT_EQ(wait.Wait(fds, 2, 1000), 1);
    EXPECT_EQ(fds[0].revents, POLLIN);

    close(b.fds[1]);
    b.fds[1] = -1;
    EXPECT_EQ(wait.Wait(fds, 2, 0), 1) << "a closed writer is input (hang-up) on the reader";
    EXPECT_NE(fds[0].revents & POLLHUP, 0);
    auto closed = Fds(number + 100, -1, -1);
    EXPECT_EQ(wait.Wait(closed, 3, 1000), 1);
    EXPECT_EQ(closed[0].revents, POLLNVAL);
}

} // namespace
} // namespace platform
