// Windows: the settings file in %APPDATA%\Tobble, kept across loads, and
// whatever a player or a fault leaves in its place.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/settings.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// These tests run LoadSettings, SaveSettings and SavedSettings against real files under an
// %APPDATA% that the fixture points at a temporary folder. Most put something at the settings
// path, load, save a change, then look both at the values the run holds and at what is on disk.
// Loading comes first in each test, as the loaded settings outlive a single test. Same compares
// just the four fields that the tests set in braces: scale, full screen, music, sound effects.
bool Same(const Settings& a, const Settings& b) {
    return a.windowScale == b.windowScale && a.fullScreen == b.fullScreen && a.music == b.music &&
           a.soundEffects == b.soundEffects;
}

// A fresh application-data folder for each test, named by %APPDATA% as the
// game finds it; the one before is put back afterwards.
class WindowsSettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied into previous before UseAppData changes the variable, since the
        // pointer from _wgetenv may not outlive that change.
        const wchar_t* was = _wgetenv(L"APPDATA");
        previous = was ? was : L"";
        UseAppData(temp.path().wstring());
    }
    void TearDown() override { UseAppData(previous); }
    // An empty value makes _wputenv_s remove the variable, so a variable that was unset before the
    // test is unset again afterwards.
    static void UseAppData(const std::wstring& folder) {
        _wputenv_s(L"APPDATA", folder.empty() ? L"" : folder.c_str());
    }
    // Binary mode keeps "\n" as one byte and "\r\n" as two; text mode would put another "\r"
    // before each "\n".
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder temp{TempFolder::Stay};
    std::wstring previous;
    // Initialised from temp, so it must stay declared after temp, and file after folder. Neither
    // path is created here.
    const fs::path folder = temp.path() / "Tobble";
    const fs::path file = folder / "settings.ini";
};

TEST_F(WindowsSettingsFileTest, AMissingFileGivesTheDefaultsAndIsMadeAtTheFirstChange) {
    LoadSettings();
    EXPECT_TRUE(Same(SavedSettings(), DefaultSettings));
    EXPECT_FALSE(fs::exists(folder)) << "reading writes nothing";
    ASSERT_TRUE(SaveSettings({2, false, false, true}));
    EXPECT_TRUE(fs::is_regular_file(file));
    // Loading again makes the comparison below test the file, not the values SaveSettings left in
    // memory.
    LoadSettings();
    EXPECT_TRUE(Same(SavedSettings(), {2, false, false, true}));
}

TEST_F(WindowsSettingsFileTest, KeptAcrossLoadsWithTheLinesItDoesNotKnow) {
    fs::create_directories(folder);
    Write(file, "# mine\r\nfull-screen = on\nfrom-a-later-version = 7\n");
    LoadSettings();
    EXPECT_TRUE(SavedSettings().fullScreen) << "a line ending written by a Windows editor";
    ASSERT_TRUE(SaveSettings({3, false, true, true}));
    const std::string text = Read(file);
    EXPECT_NE(text.find("# mine"), std::string::npos);
    EXPECT_NE(text.find("from-a-later-version = 7"), std::string::npos);
    EXPECT_NE(text.find("window-scale = 3"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary is left";
}

TEST_F(WindowsSettingsFileTest, WhateverIsInItsPlaceTheGameStartsWithDefaults) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below convert to it only while they capture
        // nothing.
        void (*make)(const fs::path& file);
        bool replacedAtAChange;  // only a file that was read is ever replaced
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& f) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(4096, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             Write(f, bytes);
         },
         true},
        {"a huge file",
         [](const fs::path& f) {
             // Whole valid lines are added until the size first passes the limit. Were the file
             // read after all, music would be off and the comparison with the defaults would fail.
             std::string big;
             while (big.size() <= SettingsFileLimit) big += "music = off\n";
             Write(f, big);
         },
         false},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false},
        {"an empty file", [](const fs::path& f) { Write(f, ""); }, true},
    };
    for (const Case& c : cases) {
        // The case before may have left a folder named settings.ini, which the next case could not
        // write as a file.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        LoadSettings();
        EXPECT_TRUE(Same(SavedSettings(), DefaultSettings)) << c.what;
        EXPECT_EQ(SaveSettings({4, true, true, true}), c.replacedAtAChange) << c.what;
        EXPECT_EQ(SavedSettings().windowScale, 4) << c.what << ": the run keeps the change";
    }
}

TEST_F(WindowsSettingsFileTest, AFolderThatCannotBeMadeKeepsTheSettingsForTheRun) {
    Write(folder, "not a folder\n");  // "Tobble" is a file
    LoadSettings();
    EXPECT_TRUE(Same(SavedSettings(), DefaultSettings));
    EXPECT_FALSE(SaveSettings({2, false, true, true}));
    EXPECT_EQ(SavedSettings().windowScale, 2) << "the run keeps the change";
    EXPECT_EQ(Read(folder), "not a folder\n");
}

// %APPDATA% when it names a full path, made level by level; else the
// system's own application-data folder.
TEST_F(WindowsSettingsFileTest, TheFolderFollowsTheConvention) {
    // None of these levels exists yet, so the save has to make "Users ☃", "Roaming" and "Tobble".
    // The snowman is lost if the path passes through a narrow code page without it.
    UseAppData((temp.path() / L"Users ☃" / L"Roaming").wstring());
    LoadSettings();
    ASSERT_TRUE(SaveSettings({1, false, true, true}));
    EXPECT_TRUE(
        fs::is_regular_file(temp.path() / L"Users ☃" / L"Roaming" / "Tobble" / "settings.ini"));

    PWSTR known = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known),
              S_OK);
    // The path is copied out before the shell's buffer is freed on the next line.
    const fs::path system = fs::path(known) / "Tobble" / "settings.ini";
    CoTaskMemFree(known);
    // The empty string stands for an unset variable, the other for a path that is not full.
    for (const wchar_t* variable : {L"", L"relative\\AppData"}) {
        UseAppData(variable);
        LoadSettings();
        ASSERT_TRUE(SaveSettings({1, false, true, true})) << "the system's folder";
        EXPECT_TRUE(fs::is_regular_file(system)) << system.string();
        fs::remove(system);
    }
    EXPECT_FALSE(fs::exists("relative")) << "nothing under the current folder";
}
}  // namespace
