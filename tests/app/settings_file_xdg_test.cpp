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
        const char* wasHome = std::getenv("HOME");
        previousHome = wasHome ? wasHome : "";
        setenv("HOME", home.c_str(), 1);
        folder = home + "/tobble";
        file = folder + "/settings.ini";
    }
    void TearDown() override {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        setenv("HOME", previousHome.c_str(), 1);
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

    std::string previous, previousHome, home, folder, file;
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
              "music = on\nsound-effects = on\ndemo-on-title = off\n");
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
         [](const std::string& f) { fs::create_symlink("/nonexistent/settings", f); }, false},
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

// Root may give a file away to a user who does not exist; nobody else can.
bool GiveAway(const std::string& path) {
    return geteuid() == 0 && lchown(path.c_str(), 54321, 54321) == 0;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A folder another user can change (a link planted in it to one of the
// player's private files, a settings file of theirs) is never read nor
// written: the private file's lines must not land where others read them.
TEST_F(SettingsFileTest, AFolderOthersMayChangeIsNeitherReadNorWritten) {
    const std::string secret = home + "/private";
    Write(secret, "password = hunter2\nmusic = off\n");
    chmod(secret.c_str(), 0600);
    struct Case {
        const char* what;
        mode_t mode;
        bool giveAway;
        bool linkToSecret;  // else a plain file saying music = off
    };
    const Case cases[] = {
        {"open to all, a link to a private file", 0777, false, true},
        {"open to all with the sticky bit", 01777, false, true},
        {"open to the group, a plain file", 0775, false, false},
        {"open to others only, a plain file", 0757, false, false},
        {"another user's, a link to a private file", 0755, true, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.linkToSecret)
            fs::create_symlink(secret, file);
        else
            Write(file, "music = off\n");
        if (c.giveAway && !GiveAway(folder)) continue;  // not root: nobody to give it to
        chmod(folder.c_str(), c.mode);
        testing::internal::CaptureStderr();
        LoadSettings();
        EXPECT_TRUE(SavedSettings().music) << c.what << ": the file was read";
        EXPECT_FALSE(SaveSettings({2, false, false, true})) << c.what;
        EXPECT_FALSE(SaveSettings({3, false, false, true})) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(said, "tobble: " + folder + " is not the player's own"), 1u)
            << c.what << ": " << said;
        EXPECT_EQ(Count(said, "\n"), 1u) << c.what << ": said once";
        EXPECT_EQ(fs::is_symlink(file), c.linkToSecret) << c.what << ": the file was replaced";
        if (!c.linkToSecret) {
            EXPECT_EQ(Read(file), "music = off\n") << c.what;
        }
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename(), "settings.ini") << c.what << ": a file was added";
        EXPECT_EQ(Read(secret), "password = hunter2\nmusic = off\n") << c.what;
    }
}

// A settings.ini that is a link (into a dotfiles folder, say) is written
// through to its target when that is a file of the player's own inside the
// home folder; any other link is left as it is, unread, with a word once.
TEST_F(SettingsFileTest, ALinkIsFollowedOnlyToAFileOfThePlayersOwnAtHome) {
    const std::string playerHome = home + "/player";
    setenv("HOME", playerHome.c_str(), 1);
    fs::create_directories(playerHome + "/dotfiles");
    fs::create_directories(playerHome + "/a-folder");
    fs::create_directories(home + "/player2");
    const std::string mine = playerHome + "/dotfiles/tobble.ini";
    struct Case {
        const char* what;
        std::string target;  // as written into the link
        std::string resolved;
        bool giveAway;
        bool followed;
    };
    const Case cases[] = {
        {"a file of mine at home", mine, mine, false, true},
        {"the same by a relative link", "../player/dotfiles/tobble.ini", mine, false, true},
        {"a link in the home folder to my file", playerHome + "/link.ini", mine, false, true},
        {"a file outside the home folder", home + "/outside.ini", home + "/outside.ini", false,
         false},
        {"out of the home folder by ..", playerHome + "/../outside.ini", home + "/outside.ini",
         false, false},
        {"a folder beside the home folder whose name begins alike", home + "/player2/tobble.ini",
         home + "/player2/tobble.ini", false, false},
        {"another user's file at home", mine, mine, true, false},
        {"a folder at home", playerHome + "/a-folder", "", false, false},
        {"nothing at home", playerHome + "/missing.ini", "", false, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        chmod(folder.c_str(), 0700);
        fs::remove(playerHome + "/link.ini");
        fs::create_symlink(mine, playerHome + "/link.ini");
        if (!c.resolved.empty()) Write(c.resolved, "# mine\nmusic = off\n");
        if (c.giveAway && !GiveAway(c.resolved)) continue;  // not root: nobody to give it to
        fs::create_symlink(c.target, file);
        testing::internal::CaptureStderr();
        LoadSettings();
        EXPECT_EQ(SavedSettings().music, !c.followed) << c.what << ": read or not";
        EXPECT_EQ(SaveSettings({2, false, false, true}), c.followed) << c.what;
        EXPECT_EQ(SaveSettings({3, false, false, true}), c.followed) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::is_symlink(file)) << c.what << ": the link was replaced";
        EXPECT_EQ(fs::read_symlink(file), c.target) << c.what;
        if (c.followed) {
            EXPECT_TRUE(said.empty()) << c.what << ": " << said;
            EXPECT_EQ(Read(c.resolved),
                      "# mine\nmusic = off\nwindow-scale = 3\n"
                      "full-screen = off\nsound-effects = on\ndemo-on-title = off\n")
                << c.what;
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename(), "settings.ini") << c.what;
        } else {
            EXPECT_EQ(Count(said, "tobble: " + file + " is a link"), 1u) << c.what << ": " << said;
            EXPECT_EQ(Count(said, "\n"), 1u) << c.what << ": said once";
            if (!c.resolved.empty()) {
                EXPECT_EQ(Read(c.resolved), "# mine\nmusic = off\n") << c.what;
            }
        }
        if (!c.resolved.empty()) fs::remove(c.resolved);
    }
}

// The reader takes files up to SettingsFileLimit; a change that would make
// the file larger is not written, and the file stays readable as it was.
TEST_F(SettingsFileTest, NeverWritesAFileTooLargeToBeRead) {
    struct Case {
        size_t size;
        bool written;
    };
    const Case cases[] = {{65520, false}, {SettingsFileLimit, false}, {65400, true}};
    for (const Case& c : cases) {
        fs::create_directories(folder);
        std::string text = "music = off\n";
        while (text.size() + 10 < c.size) text += "# padding\n";
        text += std::string(c.size - text.size() - 1, '#') + "\n";
        ASSERT_EQ(text.size(), c.size);
        Write(file, text);
        testing::internal::CaptureStderr();
        LoadSettings();
        EXPECT_FALSE(SavedSettings().music) << c.size << ": read";
        EXPECT_EQ(SaveSettings({2, false, false, true}), c.written) << c.size;
        EXPECT_EQ(SaveSettings({3, false, false, true}), c.written) << c.size;
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string now = Read(file);
        EXPECT_LE(now.size(), SettingsFileLimit) << c.size;
        LoadSettings();
        EXPECT_EQ(SavedSettings().windowScale, c.written ? 3 : 0) << c.size << ": read again";
        if (!c.written) {
            EXPECT_EQ(now, text) << c.size << ": the file was changed";
            EXPECT_EQ(Count(said, "would grow past 64 KiB"), 1u) << c.size << ": " << said;
        }
    }
}

// Two copies of the game on one configuration folder (two displays), and
// the player with an editor: each change rewrites only its own key in the
// file as it is by then.
TEST_F(SettingsFileTest, AChangeKeepsWhatWasWrittenSinceTheStart) {
    fs::create_directories(folder);
    Write(file, "window-scale = 1\n");
    LoadSettings();  // this copy starts
    ASSERT_EQ(SavedSettings().windowScale, 1);
    // Meanwhile the other copy switches the music off and the player adds a line.
    Write(file, "window-scale = 1\nmusic = off\n# by hand\nsound-effects=OFF\n");
    ASSERT_TRUE(SaveSettings({1, true, true, true}));  // full screen here
    EXPECT_EQ(Read(file),
              "window-scale = 1\nmusic = off\n# by hand\nsound-effects=OFF\nfull-screen = on\n"
              "demo-on-title = off\n");
    Write(file, Read(file) + "window-scale = 4\n");     // the other copy again
    ASSERT_TRUE(SaveSettings({1, true, false, true}));  // this one's music off: not a change here
    ASSERT_TRUE(SaveSettings({2, true, false, true}));
    EXPECT_EQ(Read(file),
              "window-scale = 2\nmusic = off\n# by hand\nsound-effects=OFF\nfull-screen = on\n"
              "demo-on-title = off\nwindow-scale = 2\n");
    LoadSettings();
    EXPECT_TRUE(Same(SavedSettings(), {2, true, false, false}));
}
}  // namespace
