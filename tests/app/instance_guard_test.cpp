/*
 * Plays two starts of the program inside one process, using two guards and a runtime directory of
 * the test's own. The usual order is CheckFirstInstance, then PublishWindow, then a second
 * CheckFirstInstance or a raw connection, on which the first guard's listener thread may call its
 * forward function. That function raises an atomic counter, which the tests poll to learn which
 * requests were accepted.
 */
#include "app/instance_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testing/temp_folder.h"

namespace {
std::atomic<int> forwards{0};
void CountForward() {
    ++forwards;
}

// Waits (a little) for the listener thread to have answered.
bool ForwardsReach(int count) {
    // Sleeps 10 ms at most 200 times, so about two seconds when nothing comes. The last check is
    // for equality: one forward too many fails just as one too few does.
    for (int i = 0; i < 200 && forwards.load() < count; ++i) usleep(10000);
    return forwards.load() == count;
}

// Connects to the socket as a later start would, sends bytes, and hangs up.
void SendRaw(const std::string& path, const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // A fatal assertion returns from this helper alone, so it has to be void and the calling test
    // carries on.
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies one byte less than the field holds, so the zeroed last byte still ends the string.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (!bytes.empty()) {
        ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    }
    close(fd);
}

class InstanceGuardTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        forwards = 0;
        first.forward = CountForward;
    }
    void TearDown() override {
        // Runs even for a guard the test has already released or that never became first, so
        // ReleaseGuard has to accept both.
        ReleaseGuard(&first);
        ReleaseGuard(&second);
        unsetenv("XDG_RUNTIME_DIR");
    }
    TempFolder temp{TempFolder::Stay};
    // Must stay below temp: members are initialised in the order they are declared.
    const std::string dir = temp.path().string();
    InstanceGuard first;
    InstanceGuard second;
};

TEST_F(InstanceGuardTest, SecondStartSeesTheFirstAndAsksItForwardOnce) {
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    EXPECT_FALSE(first.anotherRuns);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);

    EXPECT_EQ(CheckFirstInstance(&second, "test"), 0);
    EXPECT_TRUE(second.anotherRuns);
    EXPECT_TRUE(ForwardsReach(1));

    // Once the first has gone, the lock and the name are free again.
    ReleaseGuard(&first);
    struct stat info {};
    EXPECT_NE(lstat((dir + "/test.sock").c_str(), &info), 0);
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 1);
}

TEST_F(InstanceGuardTest, StartBeforeTheWindowIsPublishedLeavesTheFirstAlone) {
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 0);
    EXPECT_TRUE(second.anotherRuns);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    // Nothing signals that no forward is coming, so a wrong one gets 50 ms to arrive before the
    // count is read.
    usleep(50000);
    EXPECT_EQ(forwards.load(), 0);
}

TEST_F(InstanceGuardTest, SocketFileLeftByACrashIsNotAnInstance) {
    // A crashed instance leaves its lock file and a bound socket file behind.
    std::string socketPath = dir + "/test.sock";
    int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound Unix socket leaves its file in place, so the name exists but nobody listens
    // on it.
    close(stale);
    close(open((dir + "/test.lock").c_str(), O_CREAT | O_RDWR, 0600));

    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 0);
    EXPECT_TRUE(ForwardsReach(1));
}

TEST_F(InstanceGuardTest, AnythingButTheOneRequestIsRefused) {
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    const std::string request = ForwardRequest;
    const std::string refused[] = {
        "",
        request.substr(0, request.size() - 1),
        request + "x",
        "tobble:quit\n",
        std::string(64, 'a'),
    };
    for (const std::string& bytes : refused) SendRaw(dir + "/test.sock", bytes);
    // The listener takes callers in turn: once the valid one is counted, every
    // earlier one has been judged.
    SendRaw(dir + "/test.sock", request);
    EXPECT_TRUE(ForwardsReach(1));
}

TEST_F(InstanceGuardTest, RuntimeDirectoryOpenToOthersIsNotUsed) {
    EXPECT_EQ(InstanceDirectory(), dir);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    std::string fallback = "/tmp/tobble-" + std::to_string(getuid());
    EXPECT_EQ(InstanceDirectory(), fallback);
    struct stat info {};
    ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits and keeps the permissions: the owner alone may enter.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    chmod(dir.c_str(), 0700);
}
}  // namespace
