// Starting the volume control: stand-in programs on PATH write down that they
// ran; the one started must be the one found, and none may stay a zombie.
#include "platform/launch.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {
// A fresh folder that the test works in, with PATH restored afterwards.
class LaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tobble-launch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        previousFolder = fs::current_path();
        const char* path = std::getenv("PATH");
        previousPath = path ? path : "";
        fs::create_directories(root / "here");
        fs::current_path(root / "here");
    }
    void TearDown() override {
        setenv("PATH", previousPath.c_str(), 1);
        fs::current_path(previousFolder);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A program in folder that writes "<name> <arguments>" into the file
    // "ran" of the test's folder and then ends.
    void StandIn(const fs::path& folder, const std::string& name, const std::string& mark) {
        fs::create_directories(folder);
        const fs::path program = folder / name;
        std::ofstream(program) << "#!/bin/sh\necho \"" << mark << " $*\" >> '"
                               << (root / "ran").string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
    }

    // What the stand-ins wrote, waiting up to 5 seconds for a whole first
    // line: the shell makes the file before echo writes into it.
    std::string Ran() {
        std::string text;
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(root / "ran");
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
            if (!text.empty() && text.back() == '\n') break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    fs::path root;
    fs::path previousFolder;
    std::string previousPath;
};

// Children of this process that have ended and not been reaped.
int Zombies() {
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    const std::string self = std::to_string(getpid());
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid ...: the name may hold spaces, so read after the last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == self && state == "Z") ++count;
    }
    closedir(proc);
    return count;
}

// Waits up to 5 seconds for every ended child to be reaped.
int ZombiesAfterWaiting() {
    int count = Zombies();
    for (int i = 0; i < 500 && count != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = Zombies();
    }
    return count;
}

TEST_F(LaunchTest, TheProgramFoundIsStartedAndReapedOnceItEnds) {
    ASSERT_TRUE(fs::exists("/proc/self/stat")) << "needs /proc";
    StandIn(root / "bin", "pavucontrol", "bin/pavucontrol");
    // Tried by posix_spawnp for the empty entry, and for the relative one.
    StandIn(root / "here", "pavucontrol", "./pavucontrol");
    StandIn(root / "here" / "rel", "pavucontrol", "rel/pavucontrol");
    setenv("PATH", (":rel:" + (root / "bin").string()).c_str(), 1);
    ASSERT_EQ(LaunchVolumeControl(), 1);
    EXPECT_EQ(Ran(), "bin/pavucontrol \n");
    EXPECT_EQ(ZombiesAfterWaiting(), 0) << "the ended volume control stays a zombie";

    // Again, for a program further down the list with its fixed argument.
    fs::remove(root / "bin" / "pavucontrol");
    fs::remove(root / "ran");
    StandIn(root / "bin", "gnome-control-center", "gnome-control-center");
    ASSERT_EQ(LaunchVolumeControl(), 1);
    EXPECT_EQ(Ran(), "gnome-control-center sound\n");
    EXPECT_EQ(ZombiesAfterWaiting(), 0);
}

TEST_F(LaunchTest, NothingStartsFromTheCurrentFolderOrAnEmptyPath) {
    StandIn(root / "here", "pavucontrol", "./pavucontrol");
    StandIn(root / "here" / "rel", "kmix", "rel/kmix");
    StandIn(root / "notexec", "xfce4-mixer", "not executable");
    fs::permissions(root / "notexec" / "xfce4-mixer", fs::perms::owner_read);
    for (const char* path : {"", ":", ".:rel", "::rel:", "NOTEXEC"}) {
        std::string value = path;
        if (value == "NOTEXEC") value = (root / "notexec").string();
        setenv("PATH", value.c_str(), 1);
        EXPECT_EQ(LaunchVolumeControl(), 0) << "PATH=" << value;
    }
    unsetenv("PATH");
    EXPECT_EQ(LaunchVolumeControl(), 0) << "no PATH";
    EXPECT_FALSE(fs::exists(root / "ran"));
}
}  // namespace
