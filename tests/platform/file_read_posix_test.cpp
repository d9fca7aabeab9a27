/*
 * Checks which outcome each kind of name gives on a POSIX system: plain and empty files, links,
 * folders, a device and names that lead nowhere. SetUp lays these out in a fresh folder that
 * TearDown removes. ReadFileStart, FileIsReadable and ReadWholeFile are asked about the same names
 * and must agree.
 */
#include "platform/file_read.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

class FileReadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it made over the X's, so it needs a string it may change, and
        // folder is taken from that string only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tobble-read-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::ofstream(folder / "twelve", std::ios::binary) << "0123456789ab";
        std::ofstream(folder / "empty", std::ios::binary);
        fs::create_directory(folder / "folder");
        fs::create_symlink(folder / "twelve", folder / "link");
        // The link itself exists but its target is never made, so reading it must count as
        // missing.
        fs::create_symlink(folder / "nowhere", folder / "dangling");
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string At(const char* name) const { return (folder / name).string(); }
    fs::path folder;
};

TEST_F(FileReadTest, EachKindOfNameGivesItsOutcome) {
    struct Case {
        std::string path;
        FileRead expected;
        size_t bytes;  // what ReadFileStart with room for 8 delivers
    } cases[] = {
        {At("twelve"), FileRead::Done, 8},
        {At("empty"), FileRead::Done, 0},
        {At("link"), FileRead::Done, 8},
        {At("missing"), FileRead::Missing, 0},
        {At("dangling"), FileRead::Missing, 0},
        {At("missing/inside"), FileRead::Missing, 0},
        {At("twelve/inside"), FileRead::Missing, 0},  // a file is no folder
        {At("folder"), FileRead::Refused, 0},
        {"/dev/zero", FileRead::Refused, 0},  // a device never ends: it is not read at all
    };
    for (const Case& c : cases) {
        unsigned char buffer[8] = {};
        // No case expects 99, so the check passes only if the call sets the count, on failure too.
        size_t got = 99;
        EXPECT_EQ(ReadFileStart(c.path.c_str(), buffer, sizeof buffer, &got), c.expected) << c.path;
        EXPECT_EQ(got, c.bytes) << c.path;
        EXPECT_EQ(FileIsReadable(c.path.c_str()), c.expected == FileRead::Done) << c.path;
        // Filled beforehand, to show that a failed read empties the vector instead of leaving old
        // bytes in it.
        Bytes whole{1, 2, 3};
        EXPECT_EQ(ReadWholeFile(c.path.c_str(), 64, &whole), c.expected) << c.path;
        if (c.expected != FileRead::Done) {
            EXPECT_TRUE(whole.empty()) << c.path;
        }
    }
    unsigned char buffer[8];
    size_t got = 0;
    ReadFileStart(At("twelve").c_str(), buffer, sizeof buffer, &got);
    EXPECT_EQ(std::string(buffer, buffer + got), "01234567");
    EXPECT_EQ(ReadFileStart(nullptr, buffer, sizeof buffer, &got), FileRead::Missing);
}

TEST_F(FileReadTest, AWholeFileIsReadUpToItsLimit) {
    Bytes bytes;
    EXPECT_EQ(ReadWholeFile(At("twelve").c_str(), 12, &bytes), FileRead::Done);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789ab");
    // The limit is inclusive: 12 bytes fit in 12, while a limit of 11 refuses the file rather than
    // cutting it short. The vector still holds the previous read here, so it must be cleared.
    EXPECT_EQ(ReadWholeFile(At("twelve").c_str(), 11, &bytes), FileRead::Refused);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWholeFile(At("empty").c_str(), 0, &bytes), FileRead::Done);
    EXPECT_TRUE(bytes.empty());
}
}  // namespace
