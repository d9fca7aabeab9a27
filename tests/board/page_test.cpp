// Debian's headless Chromium reads the board's page and finds the entries
// its script fetched from the API.
#include <regex>

#include "tests/board/board_fixture.h"

namespace {
// Each player sends a different kept game, so three entries are expected, each with a score known
// beforehand.
TEST(PageTest, HeadlessChromiumShowsTheBoardsEntries) {
    TempFolder folder;
    BoardProcess board(folder.path + "/board.sqlite");
    auto c = board.Client();
    const std::vector<KeptReplay> kept = KeptReplays();
    const std::string names[] = {"Ada", "Grace", "Linus"};
    for (int i = 0; i < 3; ++i) {
        const Answer a = SendReplay(*c, MakePlayer(*c, names[i]).key, kept[i].bytes);
        ASSERT_EQ(a.status, 202) << a.text;
        // The page is loaded only once, so every game must be verified before the browser starts.
        WaitUntilDone(*c, a.body["id"]);
    }
    // A fresh profile keeps the run apart from any browser state on the machine. The virtual time
    // budget lets the page's timers and fetches go on before the DOM is printed.
    TempFolder profile;
    std::vector<std::string> argv = {"/usr/bin/chromium",
                                     "--headless=new",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--user-data-dir=" + profile.path,
                                     "--virtual-time-budget=20000",
                                     "--dump-dom",
                                     "http://127.0.0.1:" + std::to_string(board.port()) + "/"};
    std::string dom;
    ASSERT_TRUE(RunQuietly(argv, &dom)) << dom;
    // Checked first, so that a script that did not finish is reported as such and not as missing
    // rows.
    EXPECT_NE(dom.find("data-ready=\"1\""), std::string::npos)
        << "the script never finished: " << dom;
    EXPECT_NE(dom.find("not that a person pressed them"), std::string::npos);
    for (int i = 0; i < 3; ++i) {
        // Name and score must stand in neighbouring cells; looking for them separately would also
        // accept a score shown beside another player's name.
        const std::regex row("<td class=\"name\">" + names[i] + "</td><td class=\"score\">" +
                             std::to_string(kept[i].score) + "</td>");
        EXPECT_TRUE(std::regex_search(dom, row))
            << names[i] << " " << kept[i].score << " in " << dom;
    }
    EXPECT_NE(dom.find("/v1/replays/"), std::string::npos) << "no download links";
}
}  // namespace
