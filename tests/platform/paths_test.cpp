#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
TEST(PathsTest, ProgramFolderHasNoTrailingSeparator) {
    const std::string& folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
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
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tobble_paths_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "LOVE_dir");
    { std::ofstream(folder / "LOVE") << ""; }
    SetProgramFolderForTesting(folder.string());
    EXPECT_TRUE(ProgramFileIsReadable("LOVE")) << "an empty file counts";
    EXPECT_FALSE(ProgramFileIsReadable("LOVE_dir")) << "a folder does not";
    EXPECT_FALSE(ProgramFileIsReadable("missing"));
    SetProgramFolderForTesting("");
    EXPECT_FALSE(ProgramFileIsReadable("LOVE")) << "the real program folder has none";
    std::filesystem::remove_all(folder);
}

TEST(PathsTest, TestingFolderOverridesAndRestores) {
    std::string real = ProgramFolder();
    SetProgramFolderForTesting("/nowhere");
    EXPECT_EQ(ProgramFolder(), "/nowhere");
    SetProgramFolderForTesting("");
    EXPECT_EQ(ProgramFolder(), real);
}
}  // namespace
