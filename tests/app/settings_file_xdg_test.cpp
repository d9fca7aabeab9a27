// The settings file where the freedesktop.org convention puts it: kept
// across loads, and whatever a player or a fault leaves in its place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/settings.h"

namespace {
namespace fs = std::filesystem;

bool Same(const Settings& a, const Settings& b) {
    return a.windowScale == b.windowScale && a.fullScreen == b.fullScreen && a.music == b.music &&
           a.soundEffects == b.soundEffects;
}

// A fresh configuration folder for each test.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tobble-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        const char* was = std::getenv("XDG_CONFIG_HOME");
        previous = was ? was : "";
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        folder = home + "/tobble";
        file = folder + "/settings.ini";
    }
    void TearDown() override {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        std::error_code ignored;
        fs::permissions(home, fs::perms::owner_all, ignored);
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(home, ignored);
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Permissions hold nobody back who is root; such a test has nothing to show there.
    static bool PermissionsHold() { return geteuid() != 0; }

    std::string previous, home, folder, file;
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndIsMadeAtTheFirstChange) {
    LoadSettings();
    EXPECT_TRUE(Same(SavedSettings(), DefaultSettings));
    EXPECT_FALSE(fs::exists(folder)) << "reading writes nothing";
    ASSERT_TRUE(SaveSettings({2, false, false, true}));
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is the user's alone";
    LoadSettings();
    EXPECT_TRUE(Same(SavedSettings(), {2, false, false, true}));
}

TEST_F(SettingsFileTest, KeptAcrossLoadsWithTheLinesItDoesNotKnow) {
    fs::create_directories(folder);
    Write(file, "# mine\nfull-screen = on\nfrom-a-later-version = 7\n");
    LoadSettings();
    EXPECT_TRUE(SavedSettings().fullScreen);
    ASSERT_TRUE(SaveSettings({3, false, true, true}));
    EXPECT_EQ(Read(file),
              "# mine\nfull-screen = off\nfrom-a-later-version = 7\nwindow-scale = 3\n"
              "music = on\nsound-effects = on\n");
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary is left";
}

TEST_F(SettingsFileTest, WhateverIsInItsPlaceTheGameStartsWithDefaults) {
    struct Case {
        const char* what;
        void (*make)(const std::string& file);
        bool replacedAtAChange;  // only a file that was read is ever replaced
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& f) {
             std::mt19937 random(7);
             std::string bytes(4096, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             Write(f, bytes);
         },
         true},
        {"a huge file",
         [](const std::string& f) {
             std::string line = "music = off\n";
             std::string big;
             while (big.size() <= SettingsFileLimit) big += line;
             Write(f, big);
         },
         false},
        {"a folder", [](const std::string& f) { fs::create_directory(f); }, false},
        {"a FIFO", [](const std::string& f) { mkfifo(f.c_str(), 0600); }, false},
        {"a link to nowhere",
         [](const std::string& f) { fs::create_symlink("/nonexistent/settings", f); }, true},
        {"an empty file", [](const std::string& f) { Write(f, ""); }, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        LoadSettings();  // a FIFO must not hang here
        EXPECT_TRUE(Same(SavedSettings(), DefaultSettings)) << c.what;
        const bool saved = SaveSettings({4, true, true, true});
        EXPECT_EQ(saved, c.replacedAtAChange) << c.what;
        EXPECT_EQ(SavedSettings().windowScale, 4) << c.what << ": the run keeps the change";
    }
}

TEST_F(SettingsFileTest, AnUnreadableFileIsNeverReplaced) {
    if (!PermissionsHold()) GTEST_SKIP() << "root reads any file";
    fs::create_directories(folder);
    Write(file, "music = off\n");
    chmod(file.c_str(), 0);
    LoadSettings();
    EXPECT_TRUE(Same(SavedSettings(), DefaultSettings));
    EXPECT_FALSE(SaveSettings({2, false, true, true}));
    chmod(file.c_str(), 0600);
    EXPECT_EQ(Read(file), "music = off\n");
}

// What holds for root too: a folder that is really a file cannot be written.
TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenKeepsTheSettingsForTheRun) {
    struct Case {
        const char* what;
        std::string configHome;
        std::string blocker;  // made a plain file
    };
    const Case cases[] = {
        {"the configuration folder is a file", home + "/config", home + "/config"},
        {"the game's folder in it is a file", home, folder},
    };
    for (const Case& c : cases) {
        Write(c.blocker, "not a folder\n");
        setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
        LoadSettings();
        EXPECT_TRUE(Same(SavedSettings(), DefaultSettings)) << c.what;
        EXPECT_FALSE(SaveSettings({2, false, true, true})) << c.what;
        EXPECT_EQ(SavedSettings().windowScale, 2) << c.what << ": the run keeps the change";
        EXPECT_EQ(Read(c.blocker), "not a folder\n") << c.what;
        fs::remove(c.blocker);
    }
    if (!PermissionsHold()) return;  // root writes any folder
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    fs::create_directories(folder);
    Write(file, "music = off\n");
    chmod(folder.c_str(), 0500);
    LoadSettings();
    EXPECT_FALSE(SavedSettings().music);
    EXPECT_FALSE(SaveSettings({2, false, true, true}));
    EXPECT_EQ(Read(file), "music = off\n");
}

TEST_F(SettingsFileTest, TheFolderFollowsTheConvention) {
    const std::string home2 = home + "/home";
    const char* wasHome = std::getenv("HOME");
    const std::string previousHome = wasHome ? wasHome : "";
    setenv("HOME", home2.c_str(), 1);
    struct Case {
        const char* config;  // null: unset
        std::string expected;
    };
    const Case cases[] = {
        {home.c_str(), home + "/tobble/settings.ini"},
        {nullptr, home2 + "/.config/tobble/settings.ini"},
        {"", home2 + "/.config/tobble/settings.ini"},
        {"relative/config", home2 + "/.config/tobble/settings.ini"},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        if (c.config)
            setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        LoadSettings();
        ASSERT_TRUE(SaveSettings({1, false, true, true})) << c.expected;
        EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
        fs::remove(c.expected);
    }
    EXPECT_FALSE(fs::exists("relative")) << "nothing under the current folder";
    setenv("HOME", previousHome.c_str(), 1);
}
}  // namespace
