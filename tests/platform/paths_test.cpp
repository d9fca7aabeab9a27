/*
 * Checks how the program folder is reported, how paths are joined and told to be absolute, and how
 * files are looked up beside the program. SetProgramFolderForTesting puts another folder in place
 * for the whole process, so the tests that use it pass an empty string to bring the real one back.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/temp_folder.h"

namespace {
TEST(PathsTest, ProgramFolderHasNoTrailingSeparator) {
    const std::string& folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // A folder of one character may be the root, whose only character is the separator.
    if (folder.size() > 1) {
        EXPECT_NE(folder.back(), '/');
    }
    EXPECT_TRUE(IsAbsolutePath(folder) || folder == ".");
}

TEST(PathsTest, JoinAndAbsolute) {
    EXPECT_EQ(JoinPath("/opt/tobble", "charactor.bmp"), "/opt/tobble/charactor.bmp");
    EXPECT_TRUE(IsAbsolutePath("/tmp/x.bmp"));
    EXPECT_FALSE(IsAbsolutePath("x.bmp"));
    EXPECT_FALSE(IsAbsolutePath(""));
}

TEST(PathsTest, ProgramFileIsReadableLooksInTheProgramFolder) {
    TempFolder temp(TempFolder::Stay);
    const std::filesystem::path folder = temp.path();
    std::filesystem::create_directories(folder / "LOVE_dir");
    { std::ofstream(folder / "LOVE") << ""; }
    SetProgramFolderForTesting(folder.string());
    EXPECT_TRUE(ProgramFileIsReadable("LOVE")) << "an empty file counts";
    EXPECT_FALSE(ProgramFileIsReadable("LOVE_dir")) << "a folder does not";
    EXPECT_FALSE(ProgramFileIsReadable("missing"));
    SetProgramFolderForTesting("");
    EXPECT_FALSE(ProgramFileIsReadable("LOVE")) << "the real program folder has none";
}

TEST(PathsTest, TestingFolderOverridesAndRestores) {
    // A copy rather than a reference, so the override cannot change the value compared at the end.
    std::string real = ProgramFolder();
    SetProgramFolderForTesting("/nowhere");
    EXPECT_EQ(ProgramFolder(), "/nowhere");
    SetProgramFolderForTesting("");
    EXPECT_EQ(ProgramFolder(), real);
}
}  // namespace
