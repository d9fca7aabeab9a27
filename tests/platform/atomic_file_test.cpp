#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int EntryCount(const fs::path& folder) {
    int n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
}

class AtomicFileTest : public ::testing::Test {
  protected:
    TempFolder temp{TempFolder::Stay};
    const fs::path folder = temp.path();
};

TEST_F(AtomicFileTest, ReplacesOrCreatesAndLeavesNoTemporary) {
    struct Case {
        const char* before;  // null: no file yet
        std::string bytes;
    } cases[] = {
        {nullptr, std::string("\x01\x00\x02\x00", 4)},
        {"a much longer old content", "new"},
        {"old", ""},
    };
    for (const Case& c : cases) {
        fs::path target = folder / "Best.dat";
        fs::remove(target);
        if (c.before) std::ofstream(target) << c.before;
        EXPECT_TRUE(ReplaceFileAtomically(target.c_str(), c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(ReadAll(target), c.bytes);
        EXPECT_EQ(EntryCount(folder), 1);
    }
}

TEST_F(AtomicFileTest, FailsWithoutTouchingWhatIsThere) {
    fs::path asFolder = folder / "taken";
    fs::create_directory(asFolder);
    std::ofstream(asFolder / "inside") << "kept";
    EXPECT_FALSE(ReplaceFileAtomically(asFolder.c_str(), "abc", 3));
    EXPECT_TRUE(fs::is_directory(asFolder));
    EXPECT_EQ(ReadAll(asFolder / "inside"), "kept");
    EXPECT_EQ(EntryCount(folder), 1);  // no temporary beside it

    fs::path missing = folder / "no-such-folder" / "Best.dat";
    EXPECT_FALSE(ReplaceFileAtomically(missing.c_str(), "abc", 3));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST_F(AtomicFileTest, ReplacesALinkRatherThanWritingThroughIt) {
    fs::path elsewhere = folder / "elsewhere";
    std::ofstream(elsewhere) << "untouched";
    fs::path link = folder / "Best.dat";
    fs::create_symlink(elsewhere, link);
    EXPECT_TRUE(ReplaceFileAtomically(link.c_str(), "new", 3));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(link), "new");
    EXPECT_EQ(ReadAll(elsewhere), "untouched");
}

// A kill in the middle of a save leaves its temporary; the next save removes
// the temporaries of processes that are gone, and nothing else.
TEST_F(AtomicFileTest, TheNextReplacementRemovesTemporariesOfProcessesThatAreGone) {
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
