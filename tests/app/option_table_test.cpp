#include "app/settings_text.h"

#include <gtest/gtest.h>

#include <string>

#include "input/gamepad.h"

namespace {
constexpr uint16_t J = 13, K = 14, L = 15, Digit1 = 30, Keypad1 = 89;

TEST(SettingsControlsTest, NoLinesAreTheDefaultsAndTheDefaultsWriteAsDocumented) {
    const Settings none = ParseSettings("");
    EXPECT_EQ(none.bindings, DefaultBindings());
    EXPECT_EQ(none.musicVolume, 10);
    EXPECT_EQ(none.effectsVolume, 10);
    EXPECT_FALSE(none.pauseOnFocusLoss);
    const char* expected[] = {
        "key-lane-1 = 1, Keypad 1", "key-lane-2 = 2, Keypad 2", "key-lane-3 = 3, Keypad 3",
        "key-start = Space",        "key-pause = Escape",       "pad-lane-1 = x, dpleft",
        "pad-lane-2 = y, dpup",     "pad-lane-3 = b, dpright",  "pad-start = a, start",
        "pad-pause = back",         "music-volume = 10",        "effects-volume = 10",
        "pause-on-focus-loss = off"};
    std::string text;
    for (const char* line : expected) {
        const std::string_view key =
            std::string_view(line).substr(0, std::string_view(line).find(' '));
        const OptionEntry* entry = nullptr;
        for (int i = 0; i < OptionEntryCount; ++i)
            if (OptionEntries[i].key && OptionEntries[i].key == key) entry = &OptionEntries[i];
        ASSERT_NE(entry, nullptr) << line;
        const std::string written = std::string(entry->key) + " = " + entry->write(none);
        EXPECT_EQ(written, line);
        text += written + "\n";
    }
    EXPECT_EQ(ParseSettings(text).bindings, DefaultBindings());
}

// What a player writes by hand, and what an attacker might: each line that
// cannot be read leaves its own setting at the default and nothing else.
TEST(SettingsControlsTest, EachLineIsReadOnItsOwn) {
    const Bindings defaults = DefaultBindings();
    struct Case {
        const char* what;
        std::string text;
        uint16_t lane1[2];
        uint16_t lane2[2];
        int music;
    };
    const Case cases[] = {
        {"J and K", "key-lane-1 = J, K\n", {J, K}, {31, 90}, 10},
        {"any case, blanks and CR", "  KEY-LANE-1=j ,  k \r\n", {J, K}, {31, 90}, 10},
        {"an unknown name", "key-lane-1 = J, Frobnicate\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"an empty list", "key-lane-1 =\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"three names", "key-lane-1 = J, K, L\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"a name twice counts once", "key-lane-1 = J, J\n", {J, 0}, {31, 90}, 10},
        {"none", "key-lane-1 = none\n", {0, 0}, {31, 90}, 10},
        {"Escape only pauses", "key-lane-1 = Escape\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"F1 is the pause screen's", "key-lane-1 = F1\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"the first action keeps a key two name",
         "key-lane-1 = J\nkey-lane-2 = J, K\n",
         {J, 0},
         {0, K},
         10},
        {"a default gives way to a key bound by name", "key-lane-1 = 2\n", {31, 0}, {0, 90}, 10},
        {"the last readable line counts",
         "key-lane-1 = J\nkey-lane-1 = ???\n",
         {J, 0},
         {31, 90},
         10},
        {"a level", "music-volume = 5\n", {Digit1, Keypad1}, {31, 90}, 5},
        {"a huge level", "music-volume = 99999999999999999999\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"11", "music-volume = 11\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"a negative level", "music-volume = -1\n", {Digit1, Keypad1}, {31, 90}, 10},
        {"a level of 0", "music-volume = 0\n", {Digit1, Keypad1}, {31, 90}, 0},
    };
    for (const Case& c : cases) {
        const Settings s = ParseSettings(c.text);
        EXPECT_EQ(s.bindings.keys[ActionLane1][0], c.lane1[0]) << c.what;
        EXPECT_EQ(s.bindings.keys[ActionLane1][1], c.lane1[1]) << c.what;
        EXPECT_EQ(s.bindings.keys[ActionLane2][0], c.lane2[0]) << c.what;
        EXPECT_EQ(s.bindings.keys[ActionLane2][1], c.lane2[1]) << c.what;
        EXPECT_EQ(s.musicVolume, c.music) << c.what;
        EXPECT_EQ(s.bindings.pads[ActionPause][0], defaults.pads[ActionPause][0]) << c.what;
        EXPECT_EQ(s.effectsVolume, 10) << c.what;
    }
}

TEST(SettingsControlsTest, PadLinesAndTheSwitch) {
    const Settings s = ParseSettings(
        "pad-lane-1 = leftshoulder\npad-pause = START, Back\npad-start = a\n"
        "pad-lane-2 = guide\npause-on-focus-loss = yes\neffects-volume = 3\n");
    EXPECT_EQ(s.bindings.pads[ActionLane1][0], PadLeftShoulder);
    EXPECT_EQ(s.bindings.pads[ActionLane1][1], NoPadButton);
    EXPECT_EQ(s.bindings.pads[ActionPause][0], PadStart);
    EXPECT_EQ(s.bindings.pads[ActionPause][1], PadBack);
    EXPECT_EQ(s.bindings.pads[ActionStart][0], PadSouth);  // Start went to pause
    EXPECT_EQ(s.bindings.pads[ActionLane2][0], PadNorth);  // guide is no button of ours
    EXPECT_TRUE(s.pauseOnFocusLoss);
    EXPECT_EQ(s.effectsVolume, 3);
}

// Ten thousand names on a line are refused after the third, without a crash.
TEST(SettingsControlsTest, AHostileLineIsRefused) {
    std::string line = "key-lane-3 = ";
    for (int i = 0; i < 10000; ++i) line += i % 2 ? "J, " : "K, ";
    line += "\nkey-start = " + std::string(100000, 'x') + "\n";
    const Settings s = ParseSettings(line);
    EXPECT_EQ(s.bindings, DefaultBindings());
}

// One line set by itself: the others, and lines the game does not know, stay as they were.
TEST(SettingsControlsTest, ALineIsWrittenAloneInItsPlace) {
    const std::string text = "# mine\nkey-lane-1 = ???\r\nmusic = off\nkey-lane-1 = Q\n";
    const std::string written = WithSettingValue(text, "key-lane-1", "J, K");
    EXPECT_EQ(written, "# mine\nkey-lane-1 = J, K\r\nmusic = off\nkey-lane-1 = J, K\n");
    EXPECT_EQ(WithSettingValue(written, "music-volume", "5"), written + "music-volume = 5\n");
    EXPECT_EQ(ParseSettings(written).bindings.keys[ActionLane1][1], K);
    const Settings read = ParseSettings(WithSettingValue("", "key-lane-3", "L"));
    EXPECT_EQ(read.bindings.keys[ActionLane3][0], L);
}
}  // namespace
