/*
 * Drives the song loader with blocks made by EncodeSong and checks what ParseSong leaves in the
 * global songInfo. A draft is encoded to bytes and parsed, then read back through each track's
 * linked list of events, which runs through that track's pool. InitSongInfo has to come before any
 * parse, and FreeEventPools ends each test. The tests cover the defaults, both versions of the
 * format, order and links, the limits on size and count, and that a refused block changes nothing.
 */
#include "music/song.h"

#include <gtest/gtest.h>

#include <vector>

#include "music/song_writer.h"

namespace {
// songInfo is global, so each test sets it up anew and frees its pools, and no song carries over
// from one test to the next.
class SongTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(InitSongInfo(), 1); }
    void TearDown() override { FreeEventPools(); }
};

int Parse(const std::vector<unsigned char>& bytes) {
    return ParseSong(bytes.data(), bytes.size());
}

SongTrackDraft Track(std::vector<SongEventDraft> events, uint16_t frequency = 1000,
                     uint8_t wave = 0, uint8_t oneShot = 0) {
    SongTrackDraft track;
    track.frequency = frequency;
    track.wave = wave;
    track.oneShot = oneShot;
    track.events = std::move(events);
    return track;
}

// Everything the record says, with each track's events as reached from `first`.
std::vector<int64_t> Snapshot() {
    // Widened to int64_t so that signed positions and byte-sized fields fit one list that can be
    // compared in a single step.
    std::vector<int64_t> s = {songInfo.clickMs,  songInfo.beatsPerMeasure, songInfo.clicksPerBeat,
                              songInfo.poolSize, songInfo.repeatStart,     songInfo.repeatEnd};
    for (const TrackInfo& track : songInfo.tracks) {
        s.insert(s.end(), {track.frequency, track.wave, track.oneShot, -1});
        // Follows the links and not the pool, because slots past the end of the list may still
        // hold an older song's events.
        for (const NoteEvent* e = track.first; e != nullptr; e = e->next)
            s.insert(s.end(), {e->position, e->key, e->length, e->volume, e->pan});
    }
    return s;
}

// Events on tracks 0, 4, 8 and 15 with empty tracks between them, so a loader that lost count at
// an empty track would show. Track 4 is a one-shot whose only event lies before click 0; the
// loader keeps such a position, and only the song check warns about it. With 7 events the block is
// 114 + 7 * 8 = 170 bytes.
SongDraft SampleSong() {
    SongDraft song;
    song.clickMs = 100;
    song.beatsPerMeasure = 4;
    song.clicksPerBeat = 3;
    song.repeatStart = 24;
    song.repeatEnd = 408;
    song.tracks[0] =
        Track({{0, 40, 3, 200, 6}, {4, 255, 0, 100, 255}, {9, 45, 1, 255, 2}}, 1000, 47);
    song.tracks[4] = Track({{-5, 3, 15, 24, 1}}, 800, 92, 1);
    song.tracks[8] = Track({{0, 22, 0, 120, 255}, {12, 22, 0, 255, 9}}, 1000, 1);
    song.tracks[15] = Track({{7, 31, 2, 64, 0}}, 1000, 5);
    return song;
}

// The pools exist before any song is loaded, but the lists are empty: first is null while pool is
// not. The last slot is the one looked at, since a fill that stopped early would miss it.
TEST_F(SongTest, DefaultsBeforeAnySong) {
    EXPECT_EQ(songInfo.clickMs, 128);
    EXPECT_EQ(songInfo.repeatStart, 0);
    EXPECT_EQ(songInfo.repeatEnd, 4080);
    for (const TrackInfo& track : songInfo.tracks) {
        ASSERT_NE(track.pool, nullptr);
        EXPECT_EQ(track.first, nullptr);
        EXPECT_EQ(track.frequency, 1000);
        const NoteEvent& last = track.pool[songInfo.poolSize - 1];
        EXPECT_EQ(last.key, 255);
        EXPECT_EQ(last.volume, 255);
        EXPECT_EQ(last.pan, 255);
        EXPECT_EQ(last.length, 0);
    }
}

TEST_F(SongTest, EmptySongIsItsHeader) {
    SongDraft song;
    song.clickMs = 77;
    // A negative start needs the sign kept, and 123456 does not fit in 16 bits, so both ends of
    // the repeat must survive as full signed numbers.
    song.repeatStart = -3;
    song.repeatEnd = 123456;
    song.tracks[3].frequency = 900;
    song.tracks[3].wave = 92;
    std::vector<unsigned char> bytes = EncodeSong(song);
    // 18 bytes for the song and 6 for each of the 16 tracks: 18 + 96 = 114. A track's settings are
    // in the header, so they load even when it has no events.
    ASSERT_EQ(bytes.size(), 114u);
    ASSERT_EQ(Parse(bytes), 1);
    EXPECT_EQ(songInfo.clickMs, 77);
    EXPECT_EQ(songInfo.repeatStart, -3);
    EXPECT_EQ(songInfo.repeatEnd, 123456);
    EXPECT_EQ(songInfo.tracks[3].frequency, 900);
    EXPECT_EQ(songInfo.tracks[3].wave, 92);
    for (const TrackInfo& track : songInfo.tracks) EXPECT_EQ(track.first, nullptr);
}

// Version 1 blocks can hold anything in this byte, and it must load as 0. In version 2 the byte is
// kept as it is: 255 stays 255 and is not turned into 1.
TEST_F(SongTest, OneShotByteCountsOnlyInVersionTwo) {
    struct Case {
        int version;
        uint8_t byte;
        uint8_t expected;
    } cases[] = {{1, 1, 0}, {1, 255, 0}, {2, 1, 1}, {2, 255, 255}, {2, 0, 0}};
    for (const Case& c : cases) {
        SongDraft song;
        song.version = c.version;
        song.tracks[2].oneShot = c.byte;
        ASSERT_EQ(Parse(EncodeSong(song)), 1);
        EXPECT_EQ(songInfo.tracks[2].oneShot, c.expected) << "version " << c.version;
    }
}

TEST_F(SongTest, ListsHoldTheFileEventsInOrder) {
    SongDraft song = SampleSong();
    ASSERT_EQ(Parse(EncodeSong(song)), 1);
    EXPECT_EQ(songInfo.repeatStart, 24);
    EXPECT_EQ(songInfo.repeatEnd, 408);
    EXPECT_EQ(songInfo.tracks[4].frequency, 800);
    EXPECT_EQ(songInfo.tracks[4].oneShot, 1);
    for (int t = 0; t < TrackCount; ++t) {
        const TrackInfo& track = songInfo.tracks[t];
        const std::vector<SongEventDraft>& want = song.tracks[t].events;
        size_t i = 0;
        const NoteEvent* prev = nullptr;
        for (const NoteEvent* e = track.first; e != nullptr; e = e->next, ++i) {
            // Stops a list that is too long or loops back on itself before want is read past its
            // end.
            ASSERT_LT(i, want.size()) << "track " << t;
            // Event i of the file sits in slot i of the pool, so list order and memory order agree
            // after a load.
            EXPECT_EQ(e, &track.pool[i]);
            EXPECT_EQ(e->prev, prev);
            EXPECT_EQ(e->position, want[i].position);
            EXPECT_EQ(e->key, want[i].key);
            EXPECT_EQ(e->length, want[i].length);
            EXPECT_EQ(e->volume, want[i].volume);
            EXPECT_EQ(e->pan, want[i].pan);
            prev = e;
        }
        // Catches a list that ends too early, which the loop alone would let pass.
        EXPECT_EQ(i, want.size()) << "track " << t;
    }
}

// A load overwrites only the slots it needs. The second song fills slot 0 and ends the list there,
// while slots 1 to 3 keep the first song's events. Code that walks the pool instead of the list
// would therefore meet stale notes.
TEST_F(SongTest, ShorterSongLeavesOldSlotsUnreachable) {
    SongDraft first;
    first.tracks[1] = Track({{0, 10}, {5, 11}, {9, 12}, {20, 13}});
    ASSERT_EQ(Parse(EncodeSong(first)), 1);
    SongDraft second;
    second.tracks[1] = Track({{2, 50}});
    ASSERT_EQ(Parse(EncodeSong(second)), 1);
    const TrackInfo& track = songInfo.tracks[1];
    ASSERT_EQ(track.first, &track.pool[0]);
    EXPECT_EQ(track.first->key, 50);
    EXPECT_EQ(track.first->next, nullptr);
    EXPECT_EQ(track.pool[1].key, 11);
    EXPECT_EQ(track.pool[3].position, 20);
}

// A refusal must come before the first write to songInfo: a bad block leaves the song already
// loaded whole, not half replaced.
TEST_F(SongTest, RefusedBlocksLeaveThePreviousSong) {
    ASSERT_EQ(Parse(EncodeSong(SampleSong())), 1);
    const std::vector<int64_t> before = Snapshot();

    std::vector<unsigned char> good = EncodeSong(SampleSong());
    auto withMagic = [&](const char* magic) {
        std::vector<unsigned char> b = good;
        // Copies the six letters without the string's closing zero, which would otherwise
        // overwrite the first byte after them.
        std::copy(magic, magic + 6, b.begin());
        return b;
    };
    auto truncated = [&](size_t size) {
        return std::vector<unsigned char>(good.begin(), good.begin() + size);
    };
    SongDraft tooMany;
    tooMany.tracks[5].events.resize(4097, SongEventDraft{0});
    SongDraft countsPastEnd = SampleSong();
    std::vector<unsigned char> overCounted = EncodeSong(countsPastEnd);
    // Byte 112: past the 18 song bytes and 15 track entries, 4 bytes into the last entry. The
    // block would now need 178 bytes and has 170.
    overCounted[18 + 6 * 15 + 4] = 2;  // track 15 claims a second event that is not there

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"another version", withMagic("Tuk-03")},
        {"lower-case magic", withMagic("tuk-02")},
        {"nothing", {}},
        {"magic only", truncated(6)},
        {"shorter than the header", truncated(113)},
        {"one byte short of its events", truncated(good.size() - 1)},
        {"more events than a pool holds", EncodeSong(tooMany)},
        {"counts past the end", overCounted},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSong(c.bytes.data(), c.bytes.size()), 0) << c.what;
        // Compared after every case, so a failure names the block that did the damage.
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // The size of 200 is longer than a header, so a length check alone would not stop this null
    // pointer.
    EXPECT_EQ(ParseSong(nullptr, 200), 0);
    EXPECT_EQ(Snapshot(), before);
}

// The largest count that loads; one more event is refused in the test above.
TEST_F(SongTest, FullPoolIsAccepted) {
    SongDraft song;
    for (int i = 0; i < 4096; ++i) song.tracks[7].events.push_back({i, 40});
    ASSERT_EQ(Parse(EncodeSong(song)), 1);
    int n = 0;
    for (const NoteEvent* e = songInfo.tracks[7].first; e != nullptr; e = e->next) ++n;
    EXPECT_EQ(n, 4096);
}

// The block must be at least as long as its counts ask for, not exactly as long.
TEST_F(SongTest, TrailingBytesAreIgnored) {
    std::vector<unsigned char> bytes = EncodeSong(SampleSong());
    bytes.push_back(0x5A);
    EXPECT_EQ(Parse(bytes), 1);
}
}  // namespace
