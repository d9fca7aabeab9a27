/*
 * Checks that ReplaceFileAtomically swaps in the whole new content, creates the file where none
 * was, and leaves everything as it was when it fails. The tests read the target's bytes back and
 * count the folder's entries, so a temporary left behind shows as one entry too many. Paths are
 * handed over as UTF-8 text, while the checks use the filesystem paths themselves.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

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

// The path as the UTF-8 text the game hands over.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

int EntryCount(const fs::path& folder) {
    int n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
}

class AtomicFileTest : public ::testing::Test {
  protected:
    TempFolder temp{TempFolder::Stay};
    // Must stay declared after temp: members are initialised in the order of their declaration,
    // and this one asks temp for its path.
    const fs::path folder = temp.path();
};

TEST_F(AtomicFileTest, ReplacesOrCreatesAndLeavesNoTemporary) {
    struct Case {
        const char8_t* name;
        const char* before;  // null: no file yet
        // A string with its own length, because content may hold zero bytes: the first case is the
        // 4 bytes 01 00 02 00, which a C string would cut after the first.
        std::string bytes;
    } cases[] = {
        {u8"Best.dat", nullptr, std::string("\x01\x00\x02\x00", 4)},
        {u8"Best.dat", "a much longer old content", "new"},
        {u8"Best.dat", "old", ""},
        {u8"Bést ☃.dat", "old", "new"},  // a name in UTF-8 beyond ASCII
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of 1 below can only be the target.
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        fs::path target = folder / c.name;
        if (c.before) std::ofstream(target) << c.before;
        EXPECT_TRUE(ReplaceFileAtomically(Utf8(target).c_str(), c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(ReadAll(target), c.bytes);
        EXPECT_EQ(EntryCount(folder), 1);
    }
}

TEST_F(AtomicFileTest, FailsWithoutTouchingWhatIsThere) {
    fs::path asFolder = folder / "taken";
    fs::create_directory(asFolder);
    std::ofstream(asFolder / "inside") << "kept";
    EXPECT_FALSE(ReplaceFileAtomically(Utf8(asFolder).c_str(), "abc", 3));
    EXPECT_TRUE(fs::is_directory(asFolder));
    EXPECT_EQ(ReadAll(asFolder / "inside"), "kept");
    EXPECT_EQ(EntryCount(folder), 1);  // no temporary beside it

    fs::path missing = folder / "no-such-folder" / "Best.dat";
    EXPECT_FALSE(ReplaceFileAtomically(Utf8(missing).c_str(), "abc", 3));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST_F(AtomicFileTest, ReplacesALinkRatherThanWritingThroughIt) {
    fs::path elsewhere = folder / "elsewhere";
    std::ofstream(elsewhere) << "untouched";
    fs::path link = folder / "Best.dat";
    std::error_code error;
    // With an error code the call reports a refusal instead of throwing, so a system without links
    // skips the test rather than failing it.
    fs::create_symlink(elsewhere, link, error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    EXPECT_TRUE(ReplaceFileAtomically(Utf8(link).c_str(), "new", 3));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(link), "new");
    EXPECT_EQ(ReadAll(elsewhere), "untouched");
}
}  // namespace
