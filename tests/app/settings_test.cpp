// The settings file's text: what it says and what the game writes back
// (settings_file_xdg_test.cpp has the files a player or a fault may leave in
// its place).
#include "app/settings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {
// Leaves boardUrl and boardName out, so a test of the score board's lines has to compare those two
// itself.
bool Same(const Settings& a, const Settings& b) {
    return a.windowScale == b.windowScale && a.fullScreen == b.fullScreen && a.music == b.music &&
           a.soundEffects == b.soundEffects && a.demoOnTitle == b.demoOnTitle;
}

// The key is matched in any case, and a value that can't be read, such as "maybe", leaves the
// default.
TEST(SettingsTextTest, TheDemoIsOffUntilTheFileTurnsItOn) {
    EXPECT_FALSE(ParseSettings("").demoOnTitle);
    EXPECT_TRUE(ParseSettings("Demo-On-Title = yes\n").demoOnTitle);
    EXPECT_FALSE(ParseSettings("demo-on-title = maybe\n").demoOnTitle);
    Settings on = DefaultSettings;
    on.demoOnTitle = true;
    const std::string text = FormatSettings("music = off\n", on);
    EXPECT_NE(text.find("demo-on-title = on"), std::string::npos) << text;
    EXPECT_TRUE(ParseSettings(text).demoOnTitle);
}

// The score board's lines: a name the board would refuse, or an address the
// client cannot reach, leaves the setting empty (no board).
TEST(SettingsTextTest, TheBoardsLinesTakeOnlyWhatTheBoardTakes) {
    struct Case {
        const char* text;
        const char* url;
        const char* name;
    };
    // A later line replaces an earlier one only if its value can be read. An empty board-name can
    // be read and clears "Anna", while "nowhere" is no address and leaves the first one standing.
    // Inside a name a space is kept but a tab refuses the whole name, and twelve letters is the
    // longest that passes.
    const Case cases[] = {
        {"", "", ""},
        {"board-url = https://board.example\nboard-name = Anna\n", "https://board.example", "Anna"},
        {"board-name =   Anna#1  \n", "", ""},     // '#' is the board's, for its tags
        {"board-name = Al\n", "", ""},             // too short
        {"board-name = Abcdefghijklm\n", "", ""},  // 13: too long
        {"board-name = Abcdefghijkl\n", "", "Abcdefghijkl"},
        {"board-name = \t An na \t\n", "", "An na"},  // trimmed at its ends only
        {"board-name = An\tna\n", "", ""},
        {"board-name = Anna\nboard-name =\n", "", ""},  // the last readable one counts
        {"board-url = ftp://board.example\n", "", ""},
        {"board-url = https://board.example\nboard-url = nowhere\n", "https://board.example", ""},
    };
    for (const Case& c : cases) {
        const Settings s = ParseSettings(c.text);
        EXPECT_EQ(s.boardUrl, c.url) << c.text;
        EXPECT_EQ(s.boardName, c.name) << c.text;
    }
}

TEST(SettingsTextTest, WhatTheTextSays) {
    struct Case {
        const char* what;
        const char* text;
        // Filled in the order window scale, full screen, music, sound effects. The demo switch is
        // not listed in the cases and so keeps its default, off.
        Settings expected;
    };
    // Scale 0 stands for auto, and music and sound effects are on by default, so {0, false, false,
    // true} means that only music was turned off. The value 22 must be refused as a whole, not
    // read as 2 from its first digit.
    const Case cases[] = {
        {"nothing", "", DefaultSettings},
        {"all four",
         "window-scale = 3\nfull-screen = on\nmusic = off\nsound-effects = off\n",
         {3, true, false, false}},
        {"any order, any case, no spaces, CR LF",
         "MUSIC=No\r\nWindow-Scale=2\r\nFull-Screen=TRUE\r\n",
         {2, true, false, true}},
        {"the other spellings of a switch",
         "music = 0\nsound-effects = false\nfull-screen = yes\n",
         {0, true, false, false}},
        {"auto is the default scale", "window-scale = 2\nwindow-scale = auto\n", DefaultSettings},
        {"the last readable value counts", "music = off\nmusic = maybe\n", {0, false, false, true}},
        {"out of range and garbage keep the default",
         "window-scale = 5\nwindow-scale = 0\nwindow-scale = 22\nwindow-scale = -1\nfull-screen "
         "=\n",
         DefaultSettings},
        {"comments, sections and other keys are not ours",
         "# music = off\n[tobble]\nvolume = 3\nmusic off\n= on\n", DefaultSettings},
        {"a line without its end", "sound-effects = off", {0, false, true, false}},
        {"blanks and tabs around", "  \tmusic\t=  off \t\n", {0, false, false, true}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Same(ParseSettings(c.text), c.expected)) << c.what;
}

TEST(SettingsTextTest, RewritingKeepsEveryLineItDoesNotKnow) {
    // Holds what a rewrite could spoil: CR LF line ends, a key given twice, a section, a blank
    // line, bytes that are not text, and a last line without its end.
    const std::string old =
        "# my settings\r\n"
        "music = off\r\n"
        "[later]\r\n"
        "volume = 3\r\n"
        "\r\n"
        "music = on\r\n"
        "\x01\xff garbage\r\n"
        "no end";
    const Settings wanted{2, false, true, false};
    // Both music lines get the new value, since the last one counts when the file is read. "no
    // end" must be given a newline before the missing keys are added, or window-scale would run on
    // into it and be lost. Added lines end in LF even here, while rewritten ones keep their CR LF.
    const std::string text = FormatSettings(old, wanted);
    EXPECT_EQ(text,
              "# my settings\r\n"
              "music = on\r\n"
              "[later]\r\n"
              "volume = 3\r\n"
              "\r\n"
              "music = on\r\n"
              "\x01\xff garbage\r\n"
              "no end\n"
              "window-scale = 2\n"
              "full-screen = off\n"
              "sound-effects = off\n"
              "demo-on-title = off\n");
    EXPECT_TRUE(Same(ParseSettings(text), wanted));
    EXPECT_EQ(FormatSettings(text, wanted), text) << "rewriting the same settings changes nothing";
}

TEST(SettingsTextTest, ANewFileSaysWhatItIs) {
    const std::string text = FormatSettings("", {0, true, true, true});
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // a comment line.
    EXPECT_EQ(text.rfind("# ", 0), 0u);
    // The leading newline in the sought text pins window-scale to the start of a line, and the one
    // string fixes the order of the five keys as well.
    EXPECT_NE(text.find("\nwindow-scale = auto\nfull-screen = on\nmusic = on\nsound-effects = "
                        "on\ndemo-on-title = off\n"),
              std::string::npos);
    EXPECT_TRUE(Same(ParseSettings(text), {0, true, true, true}));
}

// A change rewrites the lines of the keys it changes and no others, so what
// the file says of the rest (as another copy of the game or the player left
// it) stays byte for byte.
TEST(SettingsTextTest, AChangeRewritesOnlyTheKeysThatChanged) {
    const std::string old = "MUSIC=Off\r\nwindow-scale=3\n# mine\nmusic = maybe\n";
    const Settings before{3, false, false, true};
    // Only music differs between the two settings, so both of its lines are rewritten, the
    // unreadable "maybe" included, and the first keeps its CR LF. "window-scale=3" stays without
    // spaces because its value did not change. Keys the file lacks are added even when unchanged.
    EXPECT_EQ(FormatSettings(old, before, {3, false, true, true}),
              "music = on\r\nwindow-scale=3\n# mine\nmusic = on\n"
              "full-screen = off\nsound-effects = on\ndemo-on-title = off\n");
    EXPECT_EQ(FormatSettings(old, before, before),
              old + "full-screen = off\nsound-effects = on\ndemo-on-title = off\n")
        << "nothing changed: only the keys it lacks are added";
    // Measured from this copy's own settings, not from what the file says.
    EXPECT_EQ(FormatSettings("music = off\n", DefaultSettings, {2, false, true, true}),
              "music = off\nwindow-scale = 2\nfull-screen = off\nsound-effects = on\ndemo-on-title "
              "= off\n");
    // With no text to preserve, the settings before the change make no difference: all the keys
    // are written, not just those that changed.
    EXPECT_EQ(FormatSettings("", DefaultSettings, {0, true, true, true}),
              FormatSettings("", {0, true, true, true}))
        << "a new file as ever";
}

// Some editors begin a UTF-8 file with a byte-order mark: the first key is
// read past it, and a rewrite keeps the mark and that key's one line.
TEST(SettingsTextTest, AByteOrderMarkBeforeTheFirstKey) {
    const std::string mark = "\xEF\xBB\xBF";
    // If the mark were taken as part of the key, music would be an unknown key and stay on.
    EXPECT_TRUE(
        Same(ParseSettings(mark + "music = off\r\nwindow-scale = 2\r\n"), {2, false, false, true}));
    EXPECT_TRUE(Same(ParseSettings(mark), DefaultSettings));
    // Past the start, the mark's bytes make the second key an unknown one, so music stays on from
    // the first line.
    EXPECT_TRUE(Same(ParseSettings("music = on\n" + mark + "music = off\n"), DefaultSettings))
        << "a mark is only a mark at the very start";
    const Settings wanted{2, false, true, true};
    // Had the first key not been recognised behind the mark, its line would stay "off" and a
    // second music line would be added at the end.
    const std::string all = FormatSettings(mark + "music = off\n# mine\n", wanted);
    EXPECT_EQ(all, mark +
                       "music = on\n# mine\nwindow-scale = 2\nfull-screen = off\n"
                       "sound-effects = on\ndemo-on-title = off\n");
    EXPECT_EQ(FormatSettings(all, wanted), all);
    EXPECT_EQ(FormatSettings(mark + "music = off\n", {0, false, false, true}, wanted),
              mark +
                  "music = on\nwindow-scale = 2\nfull-screen = off\nsound-effects = "
                  "on\ndemo-on-title = off\n");
    // The mark alone counts as an empty file, so the opening comment is written, after the mark
    // and not before it.
    EXPECT_EQ(FormatSettings(mark, wanted).rfind(mark + "# ", 0), 0u)
        << "a file of the mark alone is a new file";
}

TEST(SettingsTextTest, RandomBytesNeverGiveASettingOutOfRange) {
    // The fixed seed lets a failing round come back on the next run.
    std::mt19937 random(18);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 200, '\0');
        // The letters are those of "music", "on" and "off", with digits, blanks and line ends, so
        // that some lines come close to real ones. The literal has 18 characters and % 19 also
        // picks its closing NUL. About one character in eight is mixed with a random byte, which
        // can give any value.
        for (char& c : bytes)
            c = static_cast<char>("mus=ic-o nf\n\r1234x"[random() % 19] ^
                                  (random() % 8 == 0 ? random() % 256 : 0));
        const Settings s = ParseSettings(bytes);
        ASSERT_GE(s.windowScale, 0);
        ASSERT_LE(s.windowScale, 4);
        const std::string again = FormatSettings(bytes, s);
        ASSERT_TRUE(Same(ParseSettings(again), s));
        // The divisors 5, 2, 3 and 7 share no factor, so each mix of a scale from 0 to 4 and the
        // three switches turns up within 210 rounds.
        const Settings changed{static_cast<int32_t>(round % 5), round % 2 == 0, round % 3 == 0,
                               round % 7 != 0};
        // Reading back gives the wanted settings only if each changed key has all its lines
        // rewritten or one added, and the lines left alone still read as they did in s.
        ASSERT_TRUE(Same(ParseSettings(FormatSettings(bytes, s, changed)), changed));
    }
}
}  // namespace
