// The board's answers as the client reads them: what the board sends is
// taken, anything else is refused with a reason and never a crash.
#include "online/board_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Sixty-four lower-case hex digits, the form the readers take for a replay's id. The refused cases
// below mark its edges: "abc" is too short, and sixty-four 'A' are refused for their case alone.
const std::string Id(64, 'a');
// An answer that did arrive: no Retry-After and no failure text, so a reader has only the status
// and the body to judge by. A registration comes with 201 and an upload with 202, which is why the
// status can be given.
HttpAnswer Ok(const std::string& body, int status = 200) {
    return {status, body, 0, ""};
}

TEST(BoardAnswersTest, TheBoardsOwnAnswersAreTaken) {
    std::string why;
    Registration r;
    // ASSERT and not EXPECT, as the lines after it read fields that mean something only if the
    // answer was taken.
    ASSERT_TRUE(ReadRegistration(
        Ok(R"({"id":"0123456789abcdef","key":"k3y-0123456789abcdef","name":"Anna#4821"})", 201), &r,
        &why))
        << why;
    EXPECT_EQ(r.id, "0123456789abcdef");
    EXPECT_EQ(r.name, "Anna#4821");

    UploadReceipt u;
    ASSERT_TRUE(ReadUploadReceipt(Ok(R"({"id":")" + Id + R"(","state":"queued"})", 202), &u, &why))
        << why;
    EXPECT_EQ(u.state, "queued");

    ReplayVerdict v;
    ASSERT_TRUE(ReadReplayVerdict(Ok(R"({"id":")" + Id +
                                     R"(","state":"verified","reason":"","score":1382,)"
                                     R"("frames":2124,"hash":"a39b7af919e45fc6"})"),
                                  &v, &why))
        << why;
    EXPECT_TRUE(v.rerun);
    EXPECT_EQ(v.score, 1382);
    EXPECT_EQ(v.frames, 2124u);
    EXPECT_EQ(v.hash, "a39b7af919e45fc6");
    // Read into the same v on purpose: the verified verdict left rerun true, so the check for
    // false below also shows that a second read overwrites what the first one left. The nulls are
    // accepted here because a queued replay has no result yet, while a verified one with a null
    // score is refused further down.
    ASSERT_TRUE(ReadReplayVerdict(
        Ok(R"({"state":"queued","reason":"","score":null,"frames":null,"hash":null})"), &v, &why))
        << why;
    EXPECT_FALSE(v.rerun);

    TableAnswer t;
    // The two entries differ in more than their values: the first carries a hash and a finish
    // time, the second neither, and both must be taken. The second also has a score below zero and
    // belongs to "bbbb", the player asked for.
    ASSERT_TRUE(ReadTable(Ok(R"({"board":"week","entries":[)"
                             R"({"rank":1,"player":"aaaa","name":"Bo","score":900,"frames":2000,)"
                             R"("hash":"x","replay":")" +
                             Id +
                             R"(","finished":"2026-12-19T10:00:00Z"},)"
                             R"({"rank":2,"player":"bbbb","name":"Anna#4821","score":-12,)"
                             R"("frames":1500,"replay":")" +
                             Id + R"("}]})"),
                          "bbbb", &t, &why))
        << why;
    ASSERT_EQ(t.rows, 2);
    EXPECT_STREQ(t.row[0].name, "Bo");
    EXPECT_FALSE(t.row[0].own);
    // The own entry is found by the player's id, not by the name, and is given apart from the rows
    // with its own flag set.
    EXPECT_TRUE(t.hasOwn);
    EXPECT_EQ(t.own.rank, 2);
    EXPECT_EQ(t.own.score, -12);
    EXPECT_TRUE(t.own.own);

    DayAnswer d;
    // 4294967295 is 2^32 - 1, the largest seed that fits in 32 unsigned bits. One more is refused
    // in the test of wrong fields.
    ASSERT_TRUE(
        ReadDay(Ok(R"({"day":"2026-12-19","seed":4294967295,"version":"1.0.0"})"), &d, &why))
        << why;
    EXPECT_STREQ(d.day, "2026-12-19");
    EXPECT_EQ(d.seed, 4294967295u);
}

TEST(BoardAnswersTest, ATableKeepsItsTopRowsAndStillFindsTheOwnEntryBelowThem) {
    std::string body = R"({"entries":[)";
    // Thirty entries in the order of their ranks, with scores falling from 999 to 970. Only the
    // 25th belongs to "me".
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) body += ",";
        body += R"({"rank":)" + std::to_string(i) + R"(,"player":")" + (i == 25 ? "me" : "other") +
                R"(","name":"P)" + std::to_string(i) + R"(","score":)" + std::to_string(1000 - i) +
                R"(,"frames":10,"replay":")" + Id + R"("})";
    }
    body += "]}";
    TableAnswer t;
    std::string why;
    ASSERT_TRUE(ReadTable(Ok(body), "me", &t, &why)) << why;
    EXPECT_EQ(t.rows, BoardRowsShown);
    // Ranks start at 1 and indexes at 0, so with the order kept the last row shown has the rank
    // BoardRowsShown. A reader that kept the last rows, or mixed them, fails here.
    EXPECT_EQ(t.row[BoardRowsShown - 1].rank, BoardRowsShown);
    ASSERT_TRUE(t.hasOwn);
    // Rank 25 can be found only by reading on after the rows are full: the reader may drop entries
    // from the list there, but may not stop looking.
    EXPECT_EQ(t.own.rank, 25);
}

// Holds a whole answer and not just a body, as some cases are bad by their status or their failure
// text.
struct Bad {
    const char* what;
    HttpAnswer answer;
};

// Every reader refuses these: none is an answer of the board's.
TEST(BoardAnswersTest, WhatNoBoardSendsIsRefusedWithAReason) {
    // Forty lists inside each other, closed properly, so it is well-formed JSON and its depth is
    // what stands out. Since its outermost value is a list, a second case puts it inside an
    // object, which gets it past a check that the answer is an object.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const Bad cases[] = {
        {"no answer", {0, "", 0, "timed out"}},
        {"a redirect", {302, R"({"id":"x"})", 0, ""}},
        {"another redirect", {307, "", 0, ""}},
        {"an error page", {500, "<html>oops</html>", 0, ""}},
        {"a refusal", {404, R"({"error":"no such thing"})", 0, ""}},
        {"not JSON", Ok("<html><body>hello</body></html>")},
        {"half of JSON", Ok(R"({"id":"abc","key":)")},
        {"an empty body", Ok("")},
        {"JSON that is no object", Ok("[1,2,3]")},
        {"a bare string", Ok(R"("queued")")},
        {"nested too deep", Ok(deep)},
        {"an object nested too deep", Ok(R"({"a":)" + deep + "}")},
        {"too long", Ok(std::string(HttpAnswerLimit + 1, ' '))},
        {"bytes that are not UTF-8", Ok("{\"id\":\"\xff\xfe\"}")},
        {"an empty object", Ok("{}")},
    };
    // Each case goes through all five readers, with fresh results every time. The same why is
    // handed to each of them and is looked at once, after the last.
    for (const Bad& c : cases) {
        std::string why;
        Registration r;
        UploadReceipt u;
        ReplayVerdict v;
        TableAnswer t;
        DayAnswer d;
        EXPECT_FALSE(ReadRegistration(c.answer, &r, &why)) << c.what;
        EXPECT_FALSE(ReadUploadReceipt(c.answer, &u, &why)) << c.what;
        EXPECT_FALSE(ReadReplayVerdict(c.answer, &v, &why)) << c.what;
        EXPECT_FALSE(ReadTable(c.answer, "me", &t, &why)) << c.what;
        EXPECT_FALSE(ReadDay(c.answer, &d, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// Fields of the wrong type, missing, too long or out of range, one reader each.
TEST(BoardAnswersTest, FieldsOfTheWrongKindAreRefused) {
    // The fields of a good entry without the braces. The case of a zero rank cuts the first nine
    // characters, which are "rank":1 and its comma, and adds "rank":0 at the end, so the entry has
    // one rank and not two.
    const std::string row = R"("rank":1,"name":"Bo","score":5,"frames":9,"replay":")" + Id + "\"";
    // One bad body and the reader it is meant for. The name must match a branch of the loop below;
    // whatever matches none goes to ReadDay. The bodies are raw literals, so the \n in one name
    // reaches the JSON parser as an escape and becomes a line break only there.
    struct Case {
        const char* what;
        const char* reader;
        std::string body;
    } cases[] = {
        {"a key of a number", "registration",
         R"({"id":"ab","key":12345678901234567890,"name":"Anna"})"},
        {"no key", "registration", R"({"id":"ab","name":"Anna"})"},
        {"a name too long", "registration",
         R"({"id":"ab","key":"0123456789abcdefgh","name":"Annabella-Maria#1234"})"},
        {"a name too short", "registration",
         R"({"id":"ab","key":"0123456789abcdefgh","name":"A"})"},
        {"a name with a line break", "registration",
         R"({"id":"ab","key":"0123456789abcdefgh","name":"An\nna"})"},
        {"an id that is no hex", "registration",
         R"({"id":"../../x","key":"0123456789abcdefgh","name":"Anna"})"},
        {"a short replay id", "upload", R"({"id":"abc","state":"queued"})"},
        {"an upper-case replay id", "upload",
         R"({"id":")" + std::string(64, 'A') + R"(","state":"queued"})"},
        {"a state the board has not", "upload", R"({"id":")" + Id + R"(","state":"lost"})"},
        {"a state of a number", "upload", R"({"id":")" + Id + R"(","state":3})"},
        {"a verified replay without a score", "verdict", R"({"state":"verified","score":null})"},
        {"a score of text", "verdict",
         R"({"state":"verified","score":"9000","frames":1,"hash":"h"})"},
        {"a score past 32 bits", "verdict",
         R"({"state":"verified","score":4294967296,"frames":1,"hash":"h"})"},
        {"a fractional score", "verdict",
         R"({"state":"verified","score":1.5,"frames":1,"hash":"h"})"},
        {"frames below zero", "verdict",
         R"({"state":"verified","score":1,"frames":-1,"hash":"h"})"},
        {"a reason of a list", "verdict", R"({"state":"refused","reason":["no"]})"},
        {"entries of an object", "table", R"({"entries":{"rank":1}})"},
        {"an entry of a number", "table", R"({"entries":[7]})"},
        {"an entry without a rank", "table",
         R"({"entries":[{"name":"Bo","score":5,"frames":9,"replay":")" + Id + R"("}]})"},
        {"a rank of zero", "table", R"({"entries":[{)" + row.substr(9) + R"(,"rank":0}]})"},
        {"a name past the room of a row", "table",
         R"({"entries":[{"rank":1,"name":"Bo-the-very-longest-name","score":5,"frames":9,"replay":")" +
             Id + R"("}]})"},
        {"a replay id that is no id", "table",
         R"({"entries":[{"rank":1,"name":"Bo","score":5,"frames":9,"replay":"../../etc/passwd"}]})"},
        {"a day that is no date", "day", R"({"day":"19/12/2026","seed":5})"},
        {"a seed below zero", "day", R"({"day":"2026-12-19","seed":-5})"},
        {"a seed past 32 bits", "day", R"({"day":"2026-12-19","seed":4294967296})"},
        {"no seed", "day", R"({"day":"2026-12-19"})"},
    };
    // The numbers sit just past their edges: 4294967296 is 2^32, and a reader that cut it to 32
    // bits would see a harmless 0 for a score or a seed. So the range has to be checked before the
    // value is narrowed.
    for (const Case& c : cases) {
        std::string why;
        const HttpAnswer a = Ok(c.body);
        const std::string reader = c.reader;
        // Starts as true so that a case which reached no reader would fail below and not pass
        // unnoticed.
        bool read = true;
        if (reader == "registration") {
            Registration r;
            read = ReadRegistration(a, &r, &why);
        } else if (reader == "upload") {
            UploadReceipt u;
            read = ReadUploadReceipt(a, &u, &why);
        } else if (reader == "verdict") {
            ReplayVerdict v;
            read = ReadReplayVerdict(a, &v, &why);
        } else if (reader == "table") {
            TableAnswer t;
            read = ReadTable(a, "", &t, &why);
        } else {
            DayAnswer d;
            read = ReadDay(a, &d, &why);
        }
        EXPECT_FALSE(read) << c.what << ": " << c.body;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(BoardAnswersTest, ARefusalsReasonIsTheBoardsOwnWordsOrTheStatus) {
    // The board's own text is used when the body is an object whose error is printable text.
    // Otherwise the reason falls back to the status, and with no answer at all to the failure of
    // the exchange.
    EXPECT_EQ(RefusalReason({400, R"({"error":"unsupported version 0.9"})", 0, ""}),
              "unsupported version 0.9");
    EXPECT_EQ(RefusalReason({404, "<html>Not Found</html>", 0, ""}), "the board answered 404");
    EXPECT_EQ(RefusalReason({400, "{\"error\":\"a\\u0007bell\"}", 0, ""}),
              "the board answered 400");
    EXPECT_EQ(RefusalReason({400, R"({"error":12})", 0, ""}), "the board answered 400");
    EXPECT_EQ(RefusalReason({0, "", 0, "timed out"}), "timed out");
}
}  // namespace
