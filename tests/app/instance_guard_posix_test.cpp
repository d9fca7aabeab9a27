#include "app/instance_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace {

std::atomic<int> forwards{0};
void CountForward() {
    ++forwards;
}

// Waits (a little) for the listener thread to have answered.
bool ForwardsReach(int count) {
    for (int i = 0; i < 200 && forwards.load() < count; ++i) usleep(10000);
    return forwards.load() == count;
}

// Connects to the socket as a later start would, sends bytes, and hangs up.
void SendRaw(const std::string& path, const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (!bytes.empty()) {
        ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    }
    close(fd);
}

// The variables the guard reads, put back as they were after each test.
class SavedEnvironment {
  public:
    SavedEnvironment() {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (size_t i = 0; i < std::size(Names); ++i) {
            if (saved_[i])
                setenv(Names[i], saved_[i]->c_str(), 1);
            else
                unsetenv(Names[i]);
        }
    }

  private:
    static constexpr const char* Names[] = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME",
                                            "XDG_CACHE_HOME",  "HOME",
                                            "DISPLAY",         "WAYLAND_DISPLAY"};
    std::vector<std::optional<std::string>> saved_;
};

class InstanceGuardTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        // Nothing from the machine: no desktop, a home of the test's own, and
        // a standard runtime folder that is not there.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_STATE_HOME");
        unsetenv("XDG_CACHE_HOME");
        home = dir + "/home";
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        setenv("HOME", home.c_str(), 1);
        SetStandardRuntimeDirectoryForTesting(dir + "/no-such-runtime");
        forwards = 0;
        first.forward = CountForward;
        second.forward = CountForward;
    }
    void TearDown() override {
        ReleaseGuard(&first);
        ReleaseGuard(&second);
        SetStandardRuntimeDirectoryForTesting("");
        chmod(dir.c_str(), 0700);
    }
    std::string Socket() const { return InstanceFilePath("test", ".sock"); }

    SavedEnvironment environment;
    TempFolder temp{TempFolder::Stay};
    const std::string dir = temp.path().string();
    std::string home;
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
    EXPECT_NE(lstat(Socket().c_str(), &info), 0);
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 1);
}

TEST_F(InstanceGuardTest, StartBeforeTheWindowIsPublishedLeavesTheFirstAlone) {
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 0);
    EXPECT_TRUE(second.anotherRuns);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    usleep(50000);
    EXPECT_EQ(forwards.load(), 0);
}

TEST_F(InstanceGuardTest, SocketFileLeftByACrashIsNotAnInstance) {
    // A crashed instance leaves its lock file and a bound socket file behind.
    int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Socket().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);
    close(open(InstanceFilePath("test", ".lock").c_str(), O_CREAT | O_RDWR, 0600));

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
    for (const std::string& bytes : refused) SendRaw(Socket(), bytes);
    // The listener takes callers in turn: once the valid one is counted, every
    // earlier one has been judged.
    SendRaw(Socket(), request);
    EXPECT_TRUE(ForwardsReach(1));
}

// A later start's replay reaches the first as the file's canonical absolute
// path, answered once it is taken, and taken by the main thread once.
TEST_F(InstanceGuardTest, AReplayIsHandedOverAsItsCanonicalPath) {
    const std::string file = dir + "/games/one.replay";
    ASSERT_EQ(mkdir((dir + "/games").c_str(), 0700), 0);
    ASSERT_EQ(close(open(file.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
    std::string taken;
    EXPECT_NE(HandReplayToFirstInstance("test", file.c_str()), nullptr) << "nobody listens yet";
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    EXPECT_NE(HandReplayToFirstInstance("test", (dir + "/games/none.replay").c_str()), nullptr);
    EXPECT_EQ(HandReplayToFirstInstance("test", (dir + "/games/../games/./one.replay").c_str()),
              nullptr);
    EXPECT_TRUE(ForwardsReach(1)) << "the window comes forward too";
    ASSERT_TRUE(TakeHandedReplay(&taken));
    EXPECT_EQ(taken, std::filesystem::canonical(file).string());
    EXPECT_FALSE(TakeHandedReplay(&taken)) << "taken once";
}

// Only an absolute path of at most MaxHandedPathBytes, without a NUL, after
// the request, is taken; anything else is neither kept nor answered.
TEST_F(InstanceGuardTest, AHandedPathThatIsNotAPlainAbsolutePathIsRefused) {
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    const std::string request = ReplayRequest;
    const std::string refused[] = {
        request,
        request + "games/one.replay",
        request + std::string("/games/a\0b", 11),
        request + "/" + std::string(MaxHandedPathBytes, 'a'),
        "tobble:replay /x",
    };
    for (const std::string& bytes : refused) SendRaw(Socket(), bytes);
    const std::string longest = "/" + std::string(MaxHandedPathBytes - 1, 'b');
    SendRaw(Socket(), request + longest);
    EXPECT_TRUE(ForwardsReach(1));
    std::string taken;
    ASSERT_TRUE(TakeHandedReplay(&taken));
    EXPECT_EQ(taken, longest) << "the longest path allowed, and none of the others";
    EXPECT_FALSE(TakeHandedReplay(&taken));
}

// Without a usable runtime folder the guard's files go to a folder under the
// user's home that no other user can make first.
TEST_F(InstanceGuardTest, EachStartFindsTheFirstPrivateFolderOfTheList) {
    const std::string runtime = dir;
    const std::string standard = dir + "/standard";
    const std::string state = home + "/.local/state/tobble";
    const std::string cache = home + "/.cache/tobble";
    EXPECT_EQ(InstanceDirectory(), runtime);

    ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
    EXPECT_EQ(InstanceDirectory(), state) << "a runtime folder open to others is not used";
    struct stat info {};
    ASSERT_EQ(lstat(state.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_EQ(mkdir(standard.c_str(), 0700), 0);
    SetStandardRuntimeDirectoryForTesting(standard);
    EXPECT_EQ(InstanceDirectory(), standard) << "the session's own runtime folder comes first";
    ASSERT_EQ(chmod(standard.c_str(), 0711), 0);
    EXPECT_EQ(InstanceDirectory(), state);

    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceDirectory(), state);
    setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    EXPECT_EQ(InstanceDirectory(), state) << "a relative runtime folder is not used";

    ASSERT_EQ(chmod(state.c_str(), 0750), 0);
    EXPECT_EQ(InstanceDirectory(), cache) << "a state folder open to others is not used";
    ASSERT_EQ(rmdir(state.c_str()), 0);
    ASSERT_EQ(symlink(cache.c_str(), state.c_str()), 0);
    EXPECT_EQ(InstanceDirectory(), cache) << "nor a link";

    const std::string ownState = dir + "/own-state";
    setenv("XDG_STATE_HOME", ownState.c_str(), 1);
    EXPECT_EQ(InstanceDirectory(), ownState + "/tobble");
    setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(InstanceDirectory(), cache) << "a relative state folder is not used";

    setenv("XDG_STATE_HOME", ownState.c_str(), 1);
    unsetenv("HOME");
    EXPECT_EQ(InstanceDirectory(), ownState + "/tobble") << "a state folder needs no home";
    chmod(runtime.c_str(), 0700);
}

TEST_F(InstanceGuardTest, AStartWithoutTheRuntimeVariableMeetsOneWithIt) {
    // The session's runtime folder, as a desktop start has it in XDG_RUNTIME_DIR.
    const std::string standard = dir + "/standard";
    ASSERT_EQ(mkdir(standard.c_str(), 0700), 0);
    SetStandardRuntimeDirectoryForTesting(standard);
    setenv("XDG_RUNTIME_DIR", standard.c_str(), 1);
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);

    unsetenv("XDG_RUNTIME_DIR");  // a start from a shell that lacks it
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 0);
    EXPECT_TRUE(second.anotherRuns);
    EXPECT_TRUE(ForwardsReach(1));
}

TEST_F(InstanceGuardTest, ARuntimeFolderTooLongForASocketAddressStillServes) {
    // A socket address holds 107 characters; this folder alone is longer.
    std::string longFolder = dir;
    while (longFolder.size() < 150) {
        longFolder += "/" + std::string(40, 'r');
        ASSERT_EQ(mkdir(longFolder.c_str(), 0700), 0);
    }
    setenv("XDG_RUNTIME_DIR", longFolder.c_str(), 1);
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    struct stat info {};
    ASSERT_EQ(lstat((longFolder + "/test.sock").c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode)) << "the socket lives beside the lock";
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 0);
    EXPECT_TRUE(ForwardsReach(1));
    ReleaseGuard(&first);
    EXPECT_NE(lstat((longFolder + "/test.sock").c_str(), &info), 0);
}

TEST_F(InstanceGuardTest, TheDesktopNameIsTheDisplayWithoutItsScreen) {
    struct Case {
        const char* display;  // null: unset
        const char* wayland;
        std::string name;
    } cases[] = {
        {":0", nullptr, ":0"},
        {":0.0", nullptr, ":0"},
        {":12.3", nullptr, ":12"},
        {"unix:0.1", nullptr, ":0"},
        {"localhost:10.0", nullptr, "localhost:10"},
        {"host.example:1", nullptr, "host.example:1"},
        {"/tmp/launch-a/org.x:0", nullptr, "%2Ftmp%2Flaunch-a%2Forg.x:0"},
        {":0", "wayland-0", ":0"},
        {nullptr, "wayland-1", "wayland-1"},
        {"", "wayland-1", "wayland-1"},
        {nullptr, nullptr, ""},
        {nullptr, "/run/a b", "%2Frun%2Fa%20b"},
        // The display is a number, however many zeros lead it.
        {":057", nullptr, ":57"},
        {":0057.0", nullptr, ":57"},
        {"unix:00", nullptr, ":0"},
        {"localhost:010.2", nullptr, "localhost:10"},
        {":5x", nullptr, ":5x"},
        {"host:", nullptr, "host:"},
    };
    for (const Case& c : cases) {
        c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
        c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
        EXPECT_EQ(DesktopName(), c.name)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
    }
    // A name too long for a file name is a hash, the same for the same display.
    setenv("DISPLAY", (std::string(300, 'h') + ":0").c_str(), 1);
    const std::string hashed = DesktopName();
    EXPECT_EQ(hashed.size(), 16u);
    setenv("DISPLAY", (std::string(300, 'h') + ":0.0").c_str(), 1);
    EXPECT_EQ(DesktopName(), hashed);
    setenv("DISPLAY", (std::string(300, 'h') + ":1").c_str(), 1);
    EXPECT_NE(DesktopName(), hashed);
}

// A Wayland display is a socket in the runtime folder, named by its name
// there or by its path: every way of writing that path is the one desktop.
TEST_F(InstanceGuardTest, AWaylandDisplayByNameOrByPathIsOneDesktop) {
    unsetenv("DISPLAY");
    std::filesystem::create_directory_symlink(dir, dir + "-link");
    const std::string link = dir + "-link";
    const struct {
        std::string wayland;
        std::string name;
    } cases[] = {
        {"wayland-0", "wayland-0"},         {dir + "/wayland-0", "wayland-0"},
        {dir + "//wayland-0", "wayland-0"}, {dir + "/./wayland-0", "wayland-0"},
        {link + "/wayland-0", "wayland-0"}, {"/wayland-0", "%2Fwayland-0"},
    };
    for (const auto& c : cases) {
        setenv("WAYLAND_DISPLAY", c.wayland.c_str(), 1);
        EXPECT_EQ(DesktopName(), c.name) << c.wayland;
    }
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    setenv("WAYLAND_DISPLAY", (dir + "/sub/wayland-0").c_str(), 1);
    EXPECT_NE(DesktopName(), "wayland-0") << "a socket in another folder";
    std::filesystem::remove(link);
}

// One copy per desktop: a start on another display runs, one on the same
// display (however written) asks the first forward.
TEST_F(InstanceGuardTest, OneCopyRunsOnEachDesktop) {
    setenv("DISPLAY", ":0", 1);
    ASSERT_EQ(CheckFirstInstance(&first, "test"), 1);
    ASSERT_EQ(PublishWindow(&first, "test", nullptr), 1);
    EXPECT_EQ(InstanceFilePath("test", ".lock"), dir + "/test@:0.lock");

    setenv("DISPLAY", ":0.0", 1);
    EXPECT_EQ(CheckFirstInstance(&second, "test"), 0);
    EXPECT_TRUE(second.anotherRuns);
    EXPECT_TRUE(ForwardsReach(1));
    InstanceGuard third;
    setenv("DISPLAY", "unix:000.1", 1);
    EXPECT_EQ(CheckFirstInstance(&third, "test"), 0) << "the display :0 by another name";
    EXPECT_TRUE(ForwardsReach(2));

    InstanceGuard other, wayland;
    setenv("DISPLAY", ":1", 1);
    EXPECT_EQ(CheckFirstInstance(&other, "test"), 1) << "another display";
    unsetenv("DISPLAY");
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(CheckFirstInstance(&wayland, "test"), 1) << "a Wayland desktop";
    EXPECT_EQ(forwards.load(), 2);
    ReleaseGuard(&other);
    ReleaseGuard(&wayland);
}

// Ten starts at the same moment: exactly one runs.
TEST_F(InstanceGuardTest, OfTenSimultaneousStartsOneRuns) {
    int go[2], answers[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(answers), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 10; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            char c;
            close(go[1]);
            if (read(go[0], &c, 1) != 0) _exit(2);  // all start when the pipe closes
            InstanceGuard guard;
            const char first = CheckFirstInstance(&guard, "test") ? '1' : '0';
            (void)!write(answers[1], &first, 1);
            usleep(300000);  // the first holds on while the others try
            ReleaseGuard(&guard);
            _exit(0);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    close(answers[1]);
    std::string got;
    char c;
    while (read(answers[0], &c, 1) == 1) got += c;
    close(answers[0]);
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(std::count(got.begin(), got.end(), '1'), 1) << got;
}
}  // namespace
