// The replay file: what is written reads back the same, and every kind of
// damaged or foreign file is refused with its own reason.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "replay/replay_format.h"
#include "replay/replay_hash.h"
#include "replay/tile_gather.h"
#include "replay/xxh3_run.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {
// A small game: a few runs of each kind, one checkpoint.
std::unique_ptr<Replay> SmallGame() {
    auto r = std::make_unique<Replay>();
    r->format = ReplayFormatVersion;
    std::strcpy(r->version, ReplayGameVersion());
    r->finishedAt = 1800000000;
    r->start =
        ReplayStart{{12345u, 1400, 0, 1, 1, 7, 99, 41, {1, 2, 3}, {0, 1, 2}, {200, -8, 0}}, 0x40};
    r->frames = 300;
    r->buttonRuns = 3;
    r->buttons[0] = {0, 100};
    r->buttons[1] = {0x40 | 0x40 << 7, 1};
    r->buttons[2] = {0x40, 199};
    r->secondsRuns = 2;
    r->seconds[0] = {17, 12};
    r->seconds[1] = {18, 3};
    r->musicRuns = 1;
    r->music[0] = {4, 30};
    r->checkpoints = 1;
    r->checkpoint[0] = 0x0123456789ABCDEFull;
    for (uint32_t i = 0; i < r->frames; ++i) r->frameCheck[i] = static_cast<uint8_t>(i * 7);
    r->roundScores[0] = 400;
    r->roundScores[1] = 380;
    r->roundScores[2] = 620;
    r->finalScore = 1400;
    r->hash = 0xFEDCBA9876543210ull;
    return r;
}

// The bytes with their checksum made to hold again after a change.
void Reseal(std::vector<unsigned char>* bytes) {
    const uint64_t sum = HashBytes(ReplayHashStart, bytes->data(), bytes->size() - 8);
    for (int i = 0; i < 8; ++i)
        (*bytes)[bytes->size() - 8 + i] = static_cast<unsigned char>(sum >> 8 * i);
}

ReplayFault Decode(const std::vector<unsigned char>& bytes, Replay* into = nullptr) {
    static Replay scratch;
    return DecodeReplay(bytes.data(), bytes.size(), into ? into : &scratch);
}

TEST(ReplayFormatTest, AGameReadsBackFieldForField) {
    const auto game = SmallGame();
    const std::vector<unsigned char> bytes = EncodeReplay(*game);
    EXPECT_LT(bytes.size(), 1000u);
    auto back = std::make_unique<Replay>();
    ASSERT_EQ(Decode(bytes, back.get()), ReplayFault::None);
    EXPECT_STREQ(back->version, game->version);
    EXPECT_EQ(back->finishedAt, game->finishedAt);
    EXPECT_EQ(std::memcmp(&back->start.swingTimers, &game->start.swingTimers, 12), 0);
    EXPECT_EQ(back->start.dartPoints[1], -8);
    EXPECT_EQ(back->start.randomState, 12345u);
    EXPECT_EQ(back->frames, 300u);
    ASSERT_EQ(back->buttonRuns, 3);
    EXPECT_EQ(back->buttons[1].value, 0x40 | 0x40 << 7);
    EXPECT_EQ(back->seconds[1].count, 3u);
    EXPECT_EQ(back->music[0].value, 4);
    EXPECT_EQ(back->checkpoint[0], game->checkpoint[0]);
    EXPECT_EQ(std::memcmp(back->frameCheck, game->frameCheck, game->frames), 0);
    EXPECT_EQ(back->finalScore, 1400);
    EXPECT_EQ(back->hash, game->hash);
    EXPECT_EQ(EncodeReplay(*back), bytes);
}

TEST(ReplayFormatTest, EveryShortenedFileIsRefused) {
    const std::vector<unsigned char> bytes = EncodeReplay(*SmallGame());
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_NE(Decode(cut), ReplayFault::None) << size;
        // A cut file sealed again is still refused: its counts promise more.
        if (size > 24) {
            Reseal(&cut);
            EXPECT_NE(Decode(cut), ReplayFault::None) << size;
        }
    }
}

TEST(ReplayFormatTest, DamagedAndForeignFilesAreRefusedWithTheirReason) {
    const std::vector<unsigned char> good = EncodeReplay(*SmallGame());
    struct Case {
        const char* what;
        void (*change)(std::vector<unsigned char>*);
        ReplayFault fault;
    };
    const Case cases[] = {
        {"empty", [](std::vector<unsigned char>* b) { b->clear(); }, ReplayFault::NotAReplay},
        {"a bitmap", [](std::vector<unsigned char>* b) { (*b)[0] = 'B', (*b)[1] = 'M'; },
         ReplayFault::NotAReplay},
        {"format 1 (hashed row by row)", [](std::vector<unsigned char>* b) { (*b)[8] = 1; },
         ReplayFault::OtherFormat},
        {"format 4", [](std::vector<unsigned char>* b) { (*b)[8] = 4; }, ReplayFault::OtherFormat},
        {"format 2 in the top byte", [](std::vector<unsigned char>* b) { (*b)[11] = 2; },
         ReplayFault::OtherFormat},
        {"a flipped bit", [](std::vector<unsigned char>* b) { (*b)[40] ^= 4; },
         ReplayFault::Corrupt},
        {"a flipped checksum", [](std::vector<unsigned char>* b) { b->back() ^= 1; },
         ReplayFault::Corrupt},
        {"over a megabyte", [](std::vector<unsigned char>* b) { b->resize(ReplayFileLimit + 1); },
         ReplayFault::TooLarge},
        {"a byte more",
         [](std::vector<unsigned char>* b) {
             b->insert(b->end() - 8, 0);
             Reseal(b);
         },
         ReplayFault::Inconsistent},
        {"another version",
         [](std::vector<unsigned char>* b) {
             (*b)[13] = '0';  // the version's first character
             Reseal(b);
         },
         ReplayFault::OtherVersion},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.change(&bytes);
        EXPECT_EQ(Decode(bytes), c.fault) << c.what;
    }
}

TEST(ReplayFormatTest, RunsThatDoNotAddUpToTheFramesAreRefused) {
    struct Case {
        const char* what;
        void (*change)(Replay*);
    };
    const Case cases[] = {
        {"buttons short of the frames", [](Replay* r) { r->buttons[2].count = 198; }},
        {"an empty run", [](Replay* r) { r->seconds[0].count = 0; }},
        {"a sixtieth second", [](Replay* r) { r->seconds[1].value = 60; }},
        {"an eighth button", [](Replay* r) { r->buttons[0].value = 0x4000; }},
        {"a checkpoint missing", [](Replay* r) { r->checkpoints = 0; }},
        {"no frames",
         [](Replay* r) {
             r->frames = 0;
             r->buttonRuns = 0;
             r->checkpoints = 0;
         }},
        {"a negative timer", [](Replay* r) { r->start.swingTimers[0] = -1; }},
    };
    for (const Case& c : cases) {
        auto game = SmallGame();
        c.change(game.get());
        EXPECT_EQ(Decode(EncodeReplay(*game)), ReplayFault::Inconsistent) << c.what;
    }
}

// Format 2 (tiles through our own chains) is still read, and written back in
// its own format, byte for byte; the game writes format 3.
TEST(ReplayFormatTest, EachReadableFormatReadsBackInItself) {
    for (const uint32_t format : {ReplayOldestFormatVersion, ReplayFormatVersion}) {
        auto game = SmallGame();
        game->format = format;
        const std::vector<unsigned char> bytes = EncodeReplay(*game);
        EXPECT_EQ(bytes[8], format);
        auto back = std::make_unique<Replay>();
        ASSERT_EQ(Decode(bytes, back.get()), ReplayFault::None) << format;
        EXPECT_EQ(back->format, format);
        EXPECT_EQ(EncodeReplay(*back), bytes) << format;
    }
    EXPECT_EQ(ReplayFormatVersion, 3u);
}

TEST(ReplayFormatTest, AnotherVersionReadsWhenAskedAndNamesItself) {
    auto game = SmallGame();
    std::strcpy(game->version, "0.9.0");
    const std::vector<unsigned char> bytes = EncodeReplay(*game);
    auto back = std::make_unique<Replay>();
    EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size(), back.get()), ReplayFault::OtherVersion);
    EXPECT_STREQ(back->version, "0.9.0");
    EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size(), back.get(), false), ReplayFault::None);
}

TEST(ReplayHashTest, WordsAndRowsMixEveryBitAndTheOrder) {
    const int32_t ab[] = {1, 2}, ba[] = {2, 1};
    EXPECT_NE(HashValues(ReplayHashStart, ab, 2), HashValues(ReplayHashStart, ba, 2));
    uint32_t row[640] = {};
    const uint64_t black = HashPixelTile(ReplayHashStart, row, 640, 640, 1, Rect{});
    row[639] = 1;
    EXPECT_NE(HashPixelTile(ReplayHashStart, row, 640, 640, 1, Rect{}), black);
    row[639] = 0xFF000000u;  // the top byte is not part of a pixel
    EXPECT_EQ(HashPixelTile(ReplayHashStart, row, 640, 640, 1, Rect{}), black);
    // Fixed values: the same on every platform and build, for ever.
    const unsigned char bytes[] = {'t', 'o', 'b', 'b', 'l', 'e', '!', '?', 'x'};
    EXPECT_EQ(FinishHash(HashBytes(ReplayHashStart, bytes, sizeof bytes)), 0x48fc38b3e58e8583ull);
}
// Format 3's tile is XXH3 of its pixels as the file's table says: each value's
// low three bytes, row after row without the gaps of the pitch, the area left
// out as 0. Gathered here the plain way, over tiles of the usual size, a
// back buffer's edge, and larger tiles that go to XXH3 in parts.
TEST(ReplayHashTest, AnXxh3TileIsXxh3OfItsPixelsInOrder) {
    struct Case {
        const char* what;
        int width, height;
        Rect skip;
    };
    const Case cases[] = {
        {"a whole tile", 32, 32, Rect{}},
        {"the frame counter's corner", 32, 32, Rect{16, 3, 32, 11}},
        {"an edge tile", 16, 11, Rect{0, 10, 16, 11}},
        {"a wide tile, rows at a time", 200, 100, Rect{190, 3, 200, 11}},
        {"a row wider than a run", 5000, 2, Rect{4090, 1, 4100, 2}},
    };
    constexpr size_t Pitch = 5200;
    std::vector<uint32_t> pixels(Pitch * 100);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x5A000000u;  // top bytes set
    for (const Case& c : cases) {
        std::vector<uint32_t> plain;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool out =
                    x >= c.skip.left && x < c.skip.right && y >= c.skip.top && y < c.skip.bottom;
                plain.push_back(out ? 0u : pixels[Pitch * y + x] & 0x00FFFFFFu);
            }
        const uint64_t expected = XXH3_64bits(plain.data(), plain.size() * 4);
        EXPECT_EQ(HashPixelTileXxh3(pixels.data(), Pitch, c.width, c.height, c.skip), expected)
            << c.what;
        // Each vector form this processor runs, not only the one it chose.
        TileXxh3Function forms[2];
        const int count = TileXxh3Forms(forms);
        if (static_cast<size_t>(c.width) * static_cast<size_t>(c.height) > TileGatherLimit)
            continue;
        for (int f = 0; f < count; ++f)
            EXPECT_EQ(forms[f](pixels.data(), Pitch, c.width, c.height, c.skip), expected)
                << c.what << ", form " << f;
    }
    // XXH3 of nothing, as its own specification gives it.
    EXPECT_EQ(HashPixelTileXxh3(pixels.data(), Pitch, 0, 0, Rect{}), 0x2D06800538D394C2ull);
    // A pixel's top byte is not part of it; every other bit is.
    uint32_t tile[32 * 32] = {};
    const uint64_t black = HashPixelTileXxh3(tile, 32, 32, 32, Rect{});
    tile[1023] = 0xFF000000u;
    EXPECT_EQ(HashPixelTileXxh3(tile, 32, 32, 32, Rect{}), black);
    tile[1023] = 1;
    EXPECT_NE(HashPixelTileXxh3(tile, 32, 32, 32, Rect{}), black);
}
}  // namespace
