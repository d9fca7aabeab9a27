// The README's player notes as the Windows zip's README.txt makes them.
#include "tools/readme_txt/player_notes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// Puts the body between the two markers, with a heading before and a line after them. Callers
// compare the whole result, so either of those leaking into the notes would show.
std::string Notes(const std::string& body) {
    std::string text, why;
    EXPECT_TRUE(PlayerNotesText(
        "# T\n\n<!-- player notes -->\n" + body + "<!-- end of player notes -->\nafter\n", &text,
        &why))
        << why;
    return text;
}

// A parenthesis that contains a link is dropped together with the space before it, even when other
// words stand in it. A link outside parentheses shrinks to its text, and a parenthesis without a
// link stays.
TEST(PlayerNotesTest, MarkdownMarksGoAndLinkedParenthesesGoWhole) {
    const struct {
        const char* markdown;
        const char* plain;
    } cases[] = {
        {"`--scale N` and **Options > Controls...**", "--scale N and Options > Controls..."},
        {"the story ([docs/options.md](docs/options.md)).", "the story."},
        {"sharp (see [the page](docs/graphics.md) and more), done", "sharp, done"},
        {"a plain (parenthesis) stays", "a plain (parenthesis) stays"},
        {"[docs/web.md](docs/web.md) has the details", "docs/web.md has the details"},
        {"`%APPDATA%\\Tobble`", "%APPDATA%\\Tobble"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainInline(c.markdown), c.plain) << c.markdown;
}

TEST(PlayerNotesTest, HeadingsTablesItemsAndParagraphs) {
    // The rule under a heading is as long as the heading. Table rows are indented by two, and the
    // second column starts two past the widest first cell: Alt+Enter has 9 letters, so Key is
    // padded to 11. Line breaks inside an item or paragraph turn into spaces.
    EXPECT_EQ(Notes("## Keys\n\n| Key | What |\n|---|---|\n| F1 | go on |\n| Alt+Enter | full "
                    "screen |\n\n- one\n  more\n- two\n\nA para\ngraph.\n"),
              "Keys\n----\n\n"
              "  Key        What\n"
              "  F1         go on\n"
              "  Alt+Enter  full screen\n\n"
              "- one more\n"
              "- two\n\n"
              "A para graph.\n");
}

TEST(PlayerNotesTest, LongTextWrapsUnderItselfAndAWideFirstCellStandsAlone) {
    const std::string words =
        "every word of this long cell goes on and on past the width of one line of text";
    // The row with 40 letters in its first cell is there to be too wide for the column, and the
    // item repeats the sentence so that it has to wrap.
    const std::string text =
        Notes("| A | B |\n|---|---|\n| a | " + words + " |\n| " + std::string(40, 'w') +
              " | b |\n\n- " + words + " " + words + "\n");
    std::istringstream lines(text);
    std::string line, all;
    while (std::getline(lines, line)) {
        EXPECT_LE(static_cast<int>(line.size()), PlayerNotesWidth) << line;
        all += line + " ";
    }
    EXPECT_NE(all.find("  a  every word"), std::string::npos) << text;
    // The wide cell takes a line of its own and doesn't widen the column: b still starts at 5,
    // which is an indent of 2, one letter and a gap of 2.
    EXPECT_NE(text.find("\n  " + std::string(40, 'w') + "\n     b\n"), std::string::npos) << text;
    const size_t item = text.find("\n- every word");
    ASSERT_NE(item, std::string::npos) << text;
    // The start of the item's second line, just after the break that ends its first.
    const size_t next = text.find('\n', item + 1) + 1;
    EXPECT_EQ(text.substr(next, 2), "  ") << "an item wraps under its text:\n" << text;
    // With the check above, this fixes the indent at exactly two, the width of the item's dash and
    // space.
    EXPECT_NE(text[next + 2], ' ') << text;
}

TEST(PlayerNotesTest, AReadmeWithoutTheMarkersIsRefused) {
    std::string text, why;
    // The opening marker alone isn't enough; without the closing one the text is refused too.
    EXPECT_FALSE(PlayerNotesText("# T\n\n<!-- player notes -->\nno end\n", &text, &why));
    EXPECT_FALSE(PlayerNotesText("# T\n\nnothing\n", &text, &why));
    EXPECT_NE(why.find("player notes"), std::string::npos);
}

TEST(PlayerNotesTest, TheTemplateGetsVersionNotesAndCrLf) {
    // Line ends become CrLf in the inserted notes as well as in the template's own lines.
    EXPECT_EQ(FillReadmeTemplate("Tobble @PROJECT_VERSION@\n\n@PLAYER_NOTES@\n", "1.2.3", "a\nb\n"),
              "Tobble 1.2.3\r\n\r\na\r\nb\r\n");
}

// The project's own README: every key and button of its tables and every
// option of its menus reaches the text, and nothing of Markdown is left.
TEST(PlayerNotesTest, TheReadmesNotesCarryEveryKeyAndOption) {
    std::ifstream in(TOBBLE_README, std::ios::binary);
    // An assertion, because an unreadable file would otherwise appear further down as missing
    // markers.
    ASSERT_TRUE(in) << TOBBLE_README;
    std::ostringstream readme;
    readme << in.rdbuf();
    std::string text, why;
    ASSERT_TRUE(PlayerNotesText(readme.str(), &text, &why)) << why;
    // Looked for across the line breaks and column gaps the layout puts in.
    std::string words;
    // Turns line breaks into spaces and keeps one space of each run, so a phrase is found even
    // where it wraps: "full" at a line's end and an indented "screen" on the next become "full
    // screen".
    for (char c : text) {
        if (c == '\n') c = ' ';
        if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    }
    for (const char* needle : {"1, 2, 3 (or keypad 1, 2, 3)",
                               "Space",
                               "Escape",
                               "F1",
                               "F2",
                               "Alt+Enter, F11",
                               "Gamepad",
                               "Back / Select",
                               "Options > Controls...",
                               "Reset, Volume, About and Close",
                               "Music volume",
                               "Effects volume",
                               "Pause when focus is lost",
                               "Best",
                               "Demo on the title",
                               "--replay FILE",
                               "--verify FILE",
                               "Best.dat",
                               "settings.ini",
                               "%APPDATA%\\Tobble",
                               "replays/"})
        EXPECT_NE(words.find(needle), std::string::npos) << needle << " is missing:\n" << text;
    // Searched in the laid-out text itself, so a failure prints the notes as a player would see
    // them.
    for (const char* mark : {"`", "**", "](", "|", "<!--", "#"})
        EXPECT_EQ(text.find(mark), std::string::npos) << mark << " is left:\n" << text;
}
}  // namespace
