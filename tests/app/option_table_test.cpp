/*
 * Checks how settings text becomes a Settings value and goes back to text, and that the option
 * table behind both is consistent. ParseSettings starts from the defaults and lets each readable
 * line replace its own setting, while FormatSettings changes only the lines whose values differ
 * between two Settings. The table's entries supply the read and write functions for single lines,
 * and the same entries describe the items of the menu, so the last test walks through all of them.
 */
#include "app/settings_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "input/gamepad.h"

namespace {
// Key positions as the bindings store them, not character codes. In the cases below, 31 and 90 are
// the default pair for lane 2: the 2 key and Keypad 2.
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
        // The key is the text before the first space; every expected line has one.
        const std::string_view key =
            std::string_view(line).substr(0, std::string_view(line).find(' '));
        // Entries without a line in the settings have a null key and are passed over. A name
        // missing from the table leaves this null, and the assertion then names the line.
        const OptionEntry* entry = nullptr;
        for (int i = 0; i < OptionEntryCount; ++i)
            if (OptionEntries[i].key && OptionEntries[i].key == key) entry = &OptionEntries[i];
        ASSERT_NE(entry, nullptr) << line;
        const std::string written = std::string(entry->key) + " = " + entry->write(none);
        EXPECT_EQ(written, line);
        text += written + "\n";
    }
    // The written lines are read back together, so the names must also be ones the parser knows.
    EXPECT_EQ(ParseSettings(text).bindings, DefaultBindings());
}

// What a player writes by hand, and what an attacker might: each line that
// cannot be read leaves its own setting at the default and nothing else.
TEST(SettingsControlsTest, EachLineIsReadOnItsOwn) {
    const Bindings defaults = DefaultBindings();
    struct Case {
        const char* what;
        std::string text;
        // The two slots of an action, with 0 for an empty one.
        uint16_t lane1[2];
        uint16_t lane2[2];
        int music;
    };
    // Slots are not moved up when a key is lost. With lane 1 = J and lane 2 = J, K, the first
    // action keeps J and lane 2 becomes {0, K}. With lane 1 = 2, position 31 leaves lane 2's
    // default, giving {0, 90}. Levels out of range are refused, not clamped: -1 leaves the default
    // 10 instead of giving 0.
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
        // No case names this setting or the effects volume, so a bad line that disturbed its
        // neighbours would show here.
        EXPECT_EQ(s.bindings.pads[ActionPause][0], defaults.pads[ActionPause][0]) << c.what;
        EXPECT_EQ(s.effectsVolume, 10) << c.what;
    }
}

TEST(SettingsControlsTest, PadLinesAndTheSwitch) {
    const Settings s = ParseSettings(
        "pad-lane-1 = leftshoulder\npad-pause = START, Back\npad-start = a\n"
        "pad-lane-2 = guide\npause-on-focus-loss = yes\neffects-volume = 3\n");
    EXPECT_EQ(s.bindings.pads[ActionLane1][0], PadLeftShoulder);
    // A line replaces the whole default pair, so the second slot is empty instead of keeping the
    // d-pad's left.
    EXPECT_EQ(s.bindings.pads[ActionLane1][1], NoPadButton);
    // Names are matched in any case, and their order in the line is the order of the slots.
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
    // Only J and K alternate here, so the line has to be refused although it names just two
    // different keys.
    for (int i = 0; i < 10000; ++i) line += i % 2 ? "J, " : "K, ";
    line += "\nkey-start = " + std::string(100000, 'x') + "\n";
    const Settings s = ParseSettings(line);
    EXPECT_EQ(s.bindings, DefaultBindings());
}

// One line set by itself: the others, and lines the game does not know, stay as they were.
TEST(SettingsControlsTest, ALineIsWrittenAloneInItsPlace) {
    // The first key-lane-1 line is unreadable, so the Q of the second is what counts before the
    // change. The CR and the unknown music line are there to be preserved.
    const std::string text = "# mine\nkey-lane-1 = ???\r\nmusic = off\nkey-lane-1 = Q\n";
    const Settings before = ParseSettings(text);
    Settings after = before;
    after.bindings.keys[ActionLane1][0] = J;
    after.bindings.keys[ActionLane1][1] = K;
    const std::string written = FormatSettings(text, before, after);
    // Both key-lane-1 lines get the new value, so it no longer matters which of them is read last.
    EXPECT_EQ(written, "# mine\nkey-lane-1 = J, K\r\nmusic = off\nkey-lane-1 = J, K\n");
    Settings louder = after;
    louder.musicVolume = 5;
    // The text has no line for this setting, so one is added at the end and all that came before
    // stays as it was.
    EXPECT_EQ(FormatSettings(written, after, louder), written + "music-volume = 5\n");
    EXPECT_EQ(ParseSettings(written).bindings.keys[ActionLane1][1], K);
    Settings lane3 = DefaultSettings;
    lane3.bindings.keys[ActionLane3][0] = L;
    // Empties the second slot, which would otherwise still hold the default Keypad 3.
    lane3.bindings.keys[ActionLane3][1] = NoKeyPosition;
    const Settings read = ParseSettings(FormatSettings("", DefaultSettings, lane3));
    EXPECT_EQ(read.bindings.keys[ActionLane3][0], L);
}

// The table holds together: a line has its parser and writer and a key of
// its own; an item has a command of its own and someone to carry it out;
// each size once; a switch and a level written for the defaults read back.
TEST(OptionTableTest, EachLineAndItemIsWholeAndOnlyOnce) {
    std::set<std::string> keys;
    std::set<uint32_t> commands;
    int sizes = 0;
    for (int i = 0; i < OptionEntryCount; ++i) {
        const OptionEntry& entry = OptionEntries[i];
        if (entry.key) {
            // insert reports false in second when the key is already in the set.
            EXPECT_TRUE(keys.insert(entry.key).second) << entry.key << " twice";
            // Fatal, because the calls below go through these two pointers.
            ASSERT_TRUE(entry.read && entry.write) << entry.key;
            Settings read = DefaultSettings;
            read.bindings = {};  // nothing bound: only the line's own value can bring its keys back
            EXPECT_TRUE(entry.read(entry.write(DefaultSettings), &read)) << entry.key;
            EXPECT_EQ(entry.write(read), entry.write(DefaultSettings)) << entry.key;
            // One text that no kind of line may accept: it is not a level or a switch, and as a
            // list it has three unknown names.
            EXPECT_FALSE(entry.read("maybe, maybe, maybe", &read)) << entry.key;
        }
        if (entry.row == MenuRow::Item) {
            EXPECT_NE(entry.label, nullptr);
            EXPECT_NE(entry.command, 0u) << entry.label;
            EXPECT_TRUE(commands.insert(entry.command).second) << entry.label << "'s command twice";
            EXPECT_NE(entry.handler, OptionHandler::None) << entry.label;
            // Compares addresses, so the lookup must return this very entry and not another with
            // the same command.
            EXPECT_EQ(FindOption(entry.command), &entry) << entry.label;
        }
        if (entry.windowScale) {
            ++sizes;
            // The command is the base plus the scale, so 2x is CommandWindowScale + 2.
            EXPECT_EQ(entry.command, CommandWindowScale + static_cast<uint32_t>(entry.windowScale));
            EXPECT_TRUE(entry.ownWindowOnly) << entry.label;
        }
        // An entry has a row in the menu exactly when it has a title to stand under.
        EXPECT_EQ(entry.row == MenuRow::None, entry.title == TitleNone) << i;
    }
    EXPECT_EQ(sizes, 4);
    // 0 is the menu's answer for no choice, so it must not lead to an entry.
    EXPECT_EQ(FindOption(0), nullptr);
    // The first id after the four sizes, which must not be taken for a fifth.
    EXPECT_EQ(FindOption(CommandWindowScale + 5), nullptr);
}

}  // namespace
