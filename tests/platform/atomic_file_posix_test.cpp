// POSIX: the temporaries a killed save leaves are told by their owner's pid.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/atomic_file.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AtomicFilePosixTest : public ::testing::Test {
  protected:
    TempFolder temp{TempFolder::Stay};
    const fs::path folder = temp.path();
};

// A kill in the middle of a save leaves its temporary; the next save removes
// the temporaries of processes that are gone, and nothing else.
TEST_F(AtomicFilePosixTest, TheNextReplacementRemovesTemporariesOfProcessesThatAreGone) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);  // a pid that no process has now
    const std::string dead = std::to_string(child), live = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"Best.dat.tmp" + dead + "-0", true},
        {"Best.dat.tmp" + dead + "-15", true},
        {"Best.dat.tmp" + own + "-3", true},    // an earlier process with our number
        {"Best.dat.tmp" + live + "-0", false},  // its save may be under way
        {"Best.dat.tmp", false},
        {"Best.dat.tmp" + dead, false},
        {"Best.dat.tmp" + dead + "-", false},
        {"Best.dat.tmp" + dead + "-0x", false},
        {"Best.dat.tmp-" + dead + "-0", false},
        {"Best.dat.tmp" + dead + "-0.bak", false},
        {"Best.dat.new", false},
        {"Other.dat.tmp" + dead + "-0", false},
        {"xBest.dat.tmp" + dead + "-0", false},
    };
    for (const Case& c : cases) std::ofstream(folder / c.name) << "left";
    const fs::path target = folder / "Best.dat";
    ASSERT_TRUE(ReplaceFileAtomically(target.c_str(), "new", 3));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_EQ(ReadAll(target), "new");

    // A bare name is replaced in the current folder, and its strays go from there.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::ofstream("Best.dat.tmp" + dead + "-1") << "left";
    EXPECT_TRUE(ReplaceFileAtomically("Best.dat", "bare", 4));
    EXPECT_FALSE(fs::exists("Best.dat.tmp" + dead + "-1"));
    fs::current_path(previous);
}
}  // namespace
