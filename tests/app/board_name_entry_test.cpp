// The score board name as the player puts it in: keys and pad buttons
// through the entry, and which names the board takes once trimmed.
#include "app/board_name_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/messages.h"

namespace {
constexpr uint16_t PositionMinus = 45, PositionPeriod = 55, PositionDelete = 76;
constexpr uint16_t PositionSemicolon = 51;

WindowMessage Key(uint32_t vk, uint16_t position = 0) {
    return {MsgKeyDown, vk, static_cast<int32_t>(position) << KeyPositionShift};
}
WindowMessage KeyUp(uint32_t vk) {
    return {MsgKeyUp, vk, 0};
}
WindowMessage Pad(uint32_t button) {
    return {MsgPadButtonDown, button, 0};
}
WindowMessage Letter(char c) {
    return Key(VkA + static_cast<uint32_t>(c - 'a'));
}
const WindowMessage ShiftDown = Key(VkShift), ShiftUp = KeyUp(VkShift);

std::vector<WindowMessage> Typed(const char* letters) {
    std::vector<WindowMessage> keys;
    for (const char* c = letters; *c; ++c) keys.push_back(Letter(*c));
    return keys;
}

struct Entered {
    std::string text;
    int cursor;
};
Entered Enter(const char* start, const std::vector<WindowMessage>& messages) {
    BoardNameEntry entry;
    StartBoardNameEntry(&entry, start);
    for (const WindowMessage& m : messages) EditBoardName(&entry, m);
    return {std::string(entry.text, static_cast<size_t>(entry.length)), entry.cursor};
}

std::vector<WindowMessage> operator+(std::vector<WindowMessage> a,
                                     const std::vector<WindowMessage>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

// What the keyboard puts in: letters in the case Shift gives, digits of
// both rows, space, '-', '_' and '.'; Backspace and Delete take out; the
// arrows move the cursor and step the character under it.
TEST(BoardNameEntryTest, TheKeyboardTypesAndEdits) {
    struct Case {
        const char* what;
        const char* start;
        std::vector<WindowMessage> keys;
        const char* text;
        int cursor;
    };
    const Case cases[] = {
        {"small letters", "", Typed("anna"), "anna", 4},
        {"Shift held makes capitals, let go it does not",
         "",
         {ShiftDown, Letter('a'), ShiftUp, Letter('n'), Letter('n'), Letter('a')},
         "Anna",
         4},
        {"digits of the main row and the keypad, and a space",
         "",
         {Key(Vk0 + 4), Key(VkNumpad0 + 2), Key(VkSpace), Key(Vk0)},
         "42 0",
         4},
        {"minus, underscore and a full stop by their places",
         "",
         {Key(0, PositionMinus), ShiftDown, Key(0, PositionMinus), ShiftUp, Key(0, PositionPeriod)},
         "-_.",
         3},
        {"keys that put in nothing: a semicolon, F1, Tab",
         "ab",
         {Key(0, PositionSemicolon), Key(VkF1), Key(VkTab)},
         "ab",
         2},
        {"Backspace takes the character before the cursor", "",
         Typed("annx") + std::vector<WindowMessage>{Key(VkBack), Letter('a')}, "anna", 4},
        {"Backspace on an empty name does nothing", "", {Key(VkBack), Key(VkBack)}, "", 0},
        {"typing at the cursor moved left puts the letter in there",
         "ana",
         {Key(VkLeft), Letter('n')},
         "anna",
         3},
        {"Delete takes the character under the cursor",
         "annna",
         {Key(VkLeft), Key(VkLeft), Key(VkLeft), Key(0, PositionDelete)},
         "anna",
         2},
        {"the cursor stops at both ends",
         "ab",
         {Key(VkRight), Key(VkLeft), Key(VkLeft), Key(VkLeft)},
         "ab",
         0},
        {"Up at the end starts a new character at A, Down steps it back round",
         "ab",
         {Key(VkUp), Key(VkUp), Key(VkDown), Key(VkDown)},
         "ab\"",
         2},
    };
    for (const Case& c : cases) {
        const Entered got = Enter(c.start, c.keys);
        EXPECT_EQ(got.text, c.text) << c.what;
        EXPECT_EQ(got.cursor, c.cursor) << c.what;
    }
}

// The name never grows past twelve characters, however it is put in; on the
// last place of a full name Backspace takes that place's character.
TEST(BoardNameEntryTest, ANameStopsAtTwelveCharacters) {
    const Entered typed = Enter("", Typed("abcdefghijklmnop"));
    EXPECT_EQ(typed.text, "abcdefghijkl");
    EXPECT_EQ(typed.cursor, BoardNameMax - 1) << "the cursor stays on the last place";
    EXPECT_EQ(Enter("abcdefghijkl", {Key(VkBack)}).text, "abcdefghijk");
    std::vector<WindowMessage> stepped;
    for (int i = 0; i < BoardNameMax; ++i) {
        stepped.push_back(Pad(PadUp));
        stepped.push_back(Pad(PadRight));
    }
    // Past the last place the pad steps the last character, and adds none.
    stepped.push_back(Pad(PadRight));
    stepped.push_back(Pad(PadUp));
    const Entered padded = Enter("", stepped);
    EXPECT_EQ(padded.text, std::string(BoardNameMax - 1, 'A') + "B");
    EXPECT_EQ(padded.cursor, BoardNameMax - 1);
    const Entered kept = Enter("this name is far too long", {});
    EXPECT_EQ(kept.text, "this name is") << "a name put in beforehand is cut to the limit";
}

// The pad alone: up and down step the character under the cursor through
// every printable one (capitals first, no '#'), left and right move, the
// left face button takes one out.
TEST(BoardNameEntryTest, ThePadChoosesEachCharacter) {
    EXPECT_EQ(Enter("", {Pad(PadUp), Pad(PadUp), Pad(PadRight), Pad(PadDown)}).text, "B\"");
    EXPECT_EQ(Enter("Bo", {Pad(PadLeft), Pad(PadLeft), Pad(PadUp)}).text, "Co");
    EXPECT_EQ(Enter("Abc", {Pad(PadWest)}).text, "Ab") << "at the end: the last one";
    EXPECT_EQ(Enter("Abc", {Pad(PadLeft), Pad(PadLeft), Pad(PadWest)}).text, "Ac");
    // Once round the cycle is back where it began, and it passes every
    // printable character but '#' on the way.
    std::string seen;
    BoardNameEntry entry;
    StartBoardNameEntry(&entry, "");
    for (int i = 0; i < BoardNameCycleLength; ++i) {
        EditBoardName(&entry, Pad(PadUp));
        seen += entry.text[0];
    }
    EditBoardName(&entry, Pad(PadUp));
    EXPECT_EQ(entry.text[0], 'A');
    for (char c = ' '; c <= '~'; ++c)
        EXPECT_EQ(seen.find(c) != std::string::npos, c != '#') << "character " << c;
}

// The names the board takes: 3 to 12 printable characters once the spaces
// at the ends are trimmed, without '#'.
TEST(BoardNameEntryTest, OnlyNamesTheBoardTakesAreTrimmedAndKept) {
    struct Case {
        const char* text;
        const char* name;  // null: refused
    };
    const Case cases[] = {
        {"Anna", "Anna"},
        {"Bo", nullptr},
        {"   Bo  ", nullptr},  // too short once trimmed
        {"Bob", "Bob"},
        {"  Bob  ", "Bob"},
        {"Anna Maria", "Anna Maria"},  // a space inside stays
        {"abcdefghijkl", "abcdefghijkl"},
        {"abcdefghijklm", nullptr},
        {" abcdefghijkl ", "abcdefghijkl"},
        {"", nullptr},
        {"            ", nullptr},
        {"Ann#1", nullptr},
        {"Ann\tMay", nullptr},
        {"Ann\x7f", nullptr},
        {"Ann\xc3\xa9", nullptr},
        {"~!@$%^&*()", "~!@$%^&*()"},
    };
    for (const Case& c : cases) {
        std::string name = "unchanged";
        const bool taken = TrimmedBoardName(c.text, &name);
        EXPECT_EQ(taken, c.name != nullptr) << "\"" << c.text << "\"";
        EXPECT_EQ(name, c.name ? c.name : "unchanged") << "\"" << c.text << "\"";
    }
}
