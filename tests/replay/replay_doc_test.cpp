// The file's table in docs/replays.md, walked over what the writer writes:
// a reader written from the page must land on every field where the game put it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_format.h"

namespace {
// Parses the file table out of the replay page and uses it as the only map through the bytes of an
// encoded game. FileTable turns the page's rows into field and size strings, and TypesSize and
// Little turn those sizes and the bytes under them into numbers. The test walks the rows in order
// with one running offset, so a wrong size shifts every later field. Fields with recognised names
// are also compared with the values Game put in, and the walk must end exactly at the last byte.
struct Row {
    std::string field, size;
};

// The rows of the table under "## The file", in order.
std::vector<Row> FileTable() {
    std::ifstream in(REPLAYS_DOC);
    std::string line;
    std::vector<Row> rows;
    bool inSection = false, inTable = false;
    while (std::getline(in, line)) {
        // A deeper heading such as "### " does not match this prefix, so it leaves the section
        // open.
        if (line.rfind("## ", 0) == 0) inSection = line == "## The file";
        if (!inSection) continue;
        // Prose ahead of the table is skipped; once rows have been seen, the first line that is
        // not a row ends it.
        if (line.rfind("|", 0) != 0) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        const size_t middle = line.find(" | ");
        if (middle == std::string::npos || line.find("---") != std::string::npos) continue;
        // For "| a | b |" middle is 3: the field is one character from 2, and the size starts at 6
        // with length 9 - 3 - 5 = 1, dropping the closing " |".
        rows.push_back(
            {line.substr(2, middle - 2), line.substr(middle + 3, line.size() - middle - 5)});
    }
    if (!rows.empty() && rows.front().field == "Field") rows.erase(rows.begin());
    return rows;
}

// The bytes of each fixed-size type the table names, summed in the order named.
size_t TypesSize(const std::string& text) {
    // The word boundaries keep a type name inside a longer word from counting. "u32, i64" gives 4
    // + 8 = 12, and text naming no type gives 0.
    static const std::regex type("\\b([ui])(8|16|32|64)\\b");
    size_t total = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), type), end; it != end; ++it)
        total += std::stoul((*it)[2].str()) / 8;
    return total;
}

// Starts from the highest byte: 09 03 gives 3, then 3 * 256 + 9 = 777. Reading past the end
// throws, through at().
uint64_t Little(const std::vector<unsigned char>& bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
    return value;
}

// A game with distinct counts of everything, so a misplaced field shows.
std::unique_ptr<Replay> Game() {
    auto r = std::make_unique<Replay>();
    r->format = ReplayFormatVersion;
    std::strcpy(r->version, ReplayGameVersion());
    r->finishedAt = 1800000123;
    r->start = ReplayStart{{7u, 1382, 0, 0, 1, 3, 5, 11, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0};
    r->frames = 777;
    r->buttonRuns = 3;
    // The run lengths add up to the frames: 700 + 1 + 76 = 777.
    r->buttons[0] = {0, 700};
    r->buttons[1] = {0x40 | 0x40 << 7, 1};
    r->buttons[2] = {0x40, 76};
    r->secondsRuns = 2;
    r->seconds[0] = {17, 12};
    r->seconds[1] = {18, 3};
    r->musicRuns = 1;
    r->music[0] = {4, 30};
    r->checkpoints = 3;
    for (int i = 0; i < 3; ++i) r->checkpoint[i] = 0x1111111111111111ull * (i + 1);
    for (uint32_t i = 0; i < r->frames; ++i) r->frameCheck[i] = static_cast<uint8_t>(i);
    r->roundScores[0] = 400;
    r->roundScores[1] = 380;
    r->roundScores[2] = 602;
    r->finalScore = 1382;
    r->hash = 0xFEDCBA9876543210ull;
    return r;
}

TEST(ReplayDocTest, TheFileTableLandsOnEveryFieldTheWriterWrites) {
    const std::vector<Row> rows = FileTable();
    // A page that cannot be opened, or a renamed heading, gives no rows, and the walk would then
    // check nothing.
    ASSERT_GE(rows.size(), 10u) << "no table of the file in " << REPLAYS_DOC;
    const auto game = Game();
    const std::vector<unsigned char> bytes = EncodeReplay(*game);
    static const std::regex fixedBytes("^(\\d+) bytes$");
    size_t at = 0;
    // Filled in by the "frames" row, so that row has to come before the one sized by a byte a
    // frame.
    uint32_t frames = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("the row '" + row.field + "' (" + row.size + ") at byte " +
                     std::to_string(at));
        std::smatch match;
        const size_t start = at;
        if (std::regex_match(row.size, match, fixedBytes)) {
            at += std::stoul(match[1].str());
        } else if (row.size.find("length, then") != std::string::npos) {
            const size_t length = bytes.at(at);
            EXPECT_EQ(std::string(bytes.begin() + at + 1, bytes.begin() + at + 1 + length),
                      game->version);
            at += 1 + length;
        } else if (row.size.find("one byte a frame") != std::string::npos) {
            at += frames;
        } else if (const size_t counted = row.size.find("count, then");
                   counted != std::string::npos) {
            // Fields before the count, the u32 count, then items of the types after it.
            const size_t before = TypesSize(row.size.substr(0, counted)) - 4;
            const size_t count = Little(bytes, at + before, 4);
            at += before + 4 + count * TypesSize(row.size.substr(counted));
        } else if (std::regex_match(row.size, match, std::regex("^(\\d+) x (.*)$"))) {
            at += std::stoul(match[1].str()) * TypesSize(match[2].str());
        } else {
            // Plain lists of types come last, because the counted and repeated sizes name types
            // too and would be summed as if each occurred once.
            const size_t size = TypesSize(row.size);
            ASSERT_GT(size, 0u) << "a size the test cannot read";
            at += size;
        }
        // Stops before the raw memcmp below could read beyond the buffer.
        ASSERT_LE(at, bytes.size());
        // Where the field's value is known, it is the one the game wrote.
        const std::string& f = row.field;
        if (f.find("TOBBLE") != std::string::npos) {
            EXPECT_EQ(std::memcmp(bytes.data() + start, "TOBBLE\x1aR", 8), 0);
        }
        if (f.rfind("format version", 0) == 0) {
            EXPECT_EQ(Little(bytes, start, 4), ReplayFormatVersion);
        }
        if (f.find("finished") != std::string::npos) {
            EXPECT_EQ(static_cast<int64_t>(Little(bytes, start, 8)), game->finishedAt);
        }
        if (f == "frames") {
            frames = static_cast<uint32_t>(Little(bytes, start, 4));
            EXPECT_EQ(frames, game->frames);
        }
        if (f == "button runs") {
            EXPECT_EQ(Little(bytes, start, 4), 3u);
        }
        if (f == "runs of seconds") {
            EXPECT_EQ(Little(bytes, start, 4), 2u);
        }
        if (f == "runs of music positions") {
            EXPECT_EQ(Little(bytes, start, 4), 1u);
        }
        if (f.rfind("checkpoint interval", 0) == 0) {
            EXPECT_EQ(Little(bytes, start, 4), ReplayCheckpointInterval);
            EXPECT_EQ(Little(bytes, start + 4, 4), 3u);
        }
        if (f.find("round scores") != std::string::npos) {
            // Four values of 4 bytes: the three round scores, then the final score, so offset 8 is
            // the third round and 12 the total.
            EXPECT_EQ(at - start, 16u);
            EXPECT_EQ(static_cast<int32_t>(Little(bytes, start + 8, 4)), 602);
            EXPECT_EQ(static_cast<int32_t>(Little(bytes, start + 12, 4)), 1382);
        }
        if (f == "the game's hash") {
            EXPECT_EQ(Little(bytes, start, 8), game->hash);
        }
    }
    // Catches a row missing at the end, such as the closing checksum, which no later field would
    // reveal.
    EXPECT_EQ(at, bytes.size()) << "the table's fields do not end where the file does";
}
}  // namespace
