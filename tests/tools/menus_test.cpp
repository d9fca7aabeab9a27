// The browser's menus the build writes for the page: every item the game's
// own browser menus show, in their order, with the command a pick in the
// game's menu would send, and the titles where the bar has them.
#include "tools/menus/menus_script.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/menu_bar.h"
#include "app/option_table.h"
#include "app/window/window_messages.h"

namespace {
// mark keeps the script's own spelling, quotes included: "check" with its quotes, or the bare word
// null.
struct Item {
    std::string label;
    uint32_t command;
    std::string mark;
};
// left is the first position that belongs to the title and right the first one past it.
struct Title {
    std::string title;
    int left, right;
    std::vector<Item> items;  // a separator has no label
};

// The script read back, title by title.
std::vector<Title> ReadBack(const std::string& js) {
    std::vector<Title> titles;
    const std::regex title(
        R"re(\{"title": "([^"]+)", "left": (\d+), "right": (\d+), "items": \[)re");
    // Group 1 is the whole entry or null, then come label, command and mark. The pattern is
    // anchored to the full line, with its indent and closing comma, so a change in the script's
    // layout stops items from matching.
    const std::regex item(
        R"re(^    (null|\{"label": "([^"]+)", "command": (\d+), "mark": ("check"|"dot"|null)\}),$)re");
    size_t start = 0;
    while (start < js.size()) {
        size_t end = js.find('\n', start);
        // A last line without a line break ends at the text's end; start then lands past it and
        // the loop stops.
        if (end == std::string::npos) end = js.size();
        const std::string line = js.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        // Lines that match neither pattern are passed over without a word, so a misspelt item
        // shows up later as a wrong count.
        if (std::regex_search(line, m, title)) {
            titles.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), {}});
        } else if (std::regex_match(line, m, item) && !titles.empty()) {
            // A separator has to be told apart first: its groups 2 to 4 are empty, and stoul would
            // throw on an empty string.
            titles.back().items.push_back(
                m[1] == "null" ? Item{"", 0, ""}
                               : Item{m[2], static_cast<uint32_t>(std::stoul(m[3])), m[4]});
        }
    }
    return titles;
}

TEST(MenusScriptTest, ThePageOffersEveryItemOfTheBrowsersMenusByItsCommand) {
    const std::string js = MenusScript();
    // rfind with position 0 can match only at the very start, so the script must open with a
    // comment.
    ASSERT_EQ(js.rfind("// ", 0), 0u) << js;
    EXPECT_NE(js.find("window.TOBBLE_MENUS = ["), std::string::npos) << js;
    const std::vector<Title> titles = ReadBack(js);
    ASSERT_EQ(titles.size(), 2u) << js;
    EXPECT_EQ(titles[0].title, "Menu");
    EXPECT_EQ(titles[1].title, "Options");
    const std::vector<Item> menu = {{"Reset", CommandReset, "null"},
                                    {"About", CommandAbout, "null"},
                                    {"", 0, ""},
                                    {"Close", CommandClose, "null"}};
    const std::vector<Item> options = {
        {"Music", CommandMusic, "\"check\""},
        {"Sound effects", CommandSoundEffects, "\"check\""},
        {"Music volume", CommandMusicVolume, "null"},
        {"Effects volume", CommandEffectsVolume, "null"},
        {"", 0, ""},
        {"Pause when focus is lost", CommandPauseOnFocusLoss, "\"check\""},
        {"Controls...", CommandControls, "null"},
        {"", 0, ""},
        {"Demo on the title", CommandDemoOnTitle, "\"check\""},
        {"Best games...", CommandBestGames, "null"},
        {"", 0, ""},
        {"Score board...", CommandScoreBoard, "null"}};
    // The first pair is spelt out so that the list's type can be deduced; the second then needs
    // only braces.
    for (const auto& [got, wanted] :
         {std::pair{titles[0].items, menu}, {titles[1].items, options}}) {
        // Sizes are asserted before the loop because it indexes both lists by the same i.
        ASSERT_EQ(got.size(), wanted.size()) << js;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].label, wanted[i].label) << i;
            EXPECT_EQ(got[i].command, wanted[i].command) << got[i].label;
            EXPECT_EQ(got[i].mark, wanted[i].mark) << got[i].label;
        }
    }
    // Where a tap on the bar opens each: the game's own titles.
    for (int t = 0; t < 2; ++t) {
        // Tries both edges from inside and outside: left and right - 1 must hit title t, left - 1
        // and right must not.
        EXPECT_EQ(MenuTitleAt(titles[t].left), t) << titles[t].title;
        EXPECT_EQ(MenuTitleAt(titles[t].right - 1), t) << titles[t].title;
        EXPECT_NE(MenuTitleAt(titles[t].left - 1), t) << titles[t].title;
        EXPECT_NE(MenuTitleAt(titles[t].right), t) << titles[t].title;
    }
}
}  // namespace
