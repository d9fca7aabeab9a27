// The song compiler: what a score turns into, byte for byte, and where its
// mistakes are reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/sounds/score.h"

namespace {
using songc::CompiledSong;
using songc::CompileScore;
using songc::ScoreError;
using songc::SongEvent;

// The expected bytes are built by hand from the score, so any change to the encoding's field
// order, width or padding fails here. The three items give two events: A3 at click 0, the rest
// with a volume at click 2, and nothing for r:3, which has neither volume nor pan.
TEST(SongCompiler, SmallScoreEncodesToExactBytesInBothVersions) {
    const char* score =
        "# a comment\n"
        "song clickMs=100 beatsPerMeasure=4 clicksPerBeat=3 repeatStart=12 repeatEnd=24\n"
        "track 2 frequency=800 wave=92 oneShot=1 { A3:2v100p6 r:1v50 r:3 }\n";
    CompiledSong song;
    ScoreError error;
    ASSERT_TRUE(CompileScore(score, &song, &error)) << error.message;
    // The header is 18 bytes: six characters of tag, clickMs in two bytes with the low one first,
    // beats and clicks in one byte each, then the repeat start and end in four bytes each.
    std::vector<uint8_t> want = {'T', 'u', 'k', '-', '0', '2', 100, 0, 4,
                                 3,   12,  0,   0,   0,   24,  0,   0, 0};
    // All 16 tracks get a six-byte record, written or not: frequency low byte first (800 is
    // 0x0320, so 0x20, 0x03), wave, one-shot flag, and the event count in two bytes. An unwritten
    // track still carries the default frequency 1000, 0x03e8.
    for (int t = 0; t < 16; ++t) {
        std::vector<uint8_t> record = t == 2 ? std::vector<uint8_t>{0x20, 0x03, 92, 1, 2, 0}
                                             : std::vector<uint8_t>{0xe8, 0x03, 0, 0, 0, 0};
        want.insert(want.end(), record.begin(), record.end());
    }
    // Events are stored field by field, not event by event: both positions in four bytes each,
    // then both keys, lengths, volumes and pans. A3 is key 45; 255 stands for the rest's missing
    // key and its missing pan.
    const uint8_t events[] = {0, 0, 0, 0, 2, 0, 0, 0, 45, 255, 2, 1, 100, 50, 6, 255};
    want.insert(want.end(), std::begin(events), std::end(events));
    EXPECT_EQ(songc::EncodeSong(song, 2), want);
    // The two versions differ here only in the tag's last digit, so the same expected bytes serve
    // for both.
    want[5] = '1';
    EXPECT_EQ(songc::EncodeSong(song, 1), want);
}

// The track has a setting but no braces, which is allowed and leaves it without events. The repeat
// end defaults to 255 measures: 4 beats of 3 clicks, times 255, is click 3060.
TEST(SongCompiler, HeaderDefaultsAreThoseOfAnEmptySong) {
    CompiledSong song;
    ScoreError error;
    ASSERT_TRUE(CompileScore("song clickMs=90 clicksPerBeat=3\ntrack 11 wave=5", &song, &error))
        << error.message;
    EXPECT_EQ(song.clickMs, 90);
    EXPECT_EQ(song.beatsPerMeasure, 4);
    EXPECT_EQ(song.repeatStart, 0);
    EXPECT_EQ(song.repeatEnd, 4 * 3 * 255);
    EXPECT_EQ(song.tracks[11].wave, 5);
    EXPECT_EQ(song.tracks[11].frequency, 1000);
    EXPECT_TRUE(song.tracks[11].events.empty());
    // 18 header bytes and 16 track records of 6 bytes, with no event data after them.
    EXPECT_EQ(songc::EncodeSong(song, 2).size(), 114u);
}

struct NotationCase {
    const char* name;
    const char* patterns;  // before the track
    const char* body;      // of track 0, in a song of 12-click measures
    // Each entry lists position, key, length, volume and pan in that order; values left off the
    // end take whatever SongEvent gives them by default.
    std::vector<SongEvent> events;
};

class Notation : public ::testing::TestWithParam<NotationCase> {};

TEST_P(Notation, CompilesToTheseEvents) {
    const NotationCase& c = GetParam();
    // With 4 beats of 3 clicks, measure n starts at click 12n, which the bar line case relies on:
    // @24 is where |2 belongs.
    std::string score = std::string("song beatsPerMeasure=4 clicksPerBeat=3\n") + c.patterns +
                        "\ntrack 0 {\n" + c.body + "\n}\n";
    CompiledSong song;
    ScoreError error;
    ASSERT_TRUE(CompileScore(score, &song, &error))
        << error.line << ":" << error.column << ": " << error.message;
    const std::vector<SongEvent>& got = song.tracks[0].events;
    // This has to stop the test on a mismatch, since the loop below indexes the expected events by
    // the compiled count.
    ASSERT_EQ(got.size(), c.events.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].position, c.events[i].position);
        EXPECT_EQ(got[i].key, c.events[i].key);
        EXPECT_EQ(got[i].length, c.events[i].length);
        EXPECT_EQ(got[i].volume, c.events[i].volume);
        EXPECT_EQ(got[i].pan, c.events[i].pan);
    }
}

// In l2/3 the length is 2 and the step 3, so two k22 start at clicks 0 and 3; k31:1/5 at 6 then
// moves the next note to 11. A lone p2 waits past a bare rest and lands on E3. A shift of v-30
// turns 100 into 70 and a rest's 40 into 10, until v+0 ends it.
INSTANTIATE_TEST_SUITE_P(
    SongCompiler, Notation,
    ::testing::Values(
        NotationCase{"DefaultLength", "", "l2 C3 D3 E3", {{0, 36, 2}, {2, 38, 2}, {4, 40, 2}}},
        NotationCase{"Accidentals",
                     "",
                     "C#3:3 Db3:3 B2:1 C0 B7",
                     {{0, 37, 3}, {3, 37, 3}, {6, 35, 1}, {7, 0, 1}, {8, 95, 1}}},
        NotationCase{"RawKeysAndSteps",
                     "",
                     "l2/3 k22 k22 k31:1/5 k24",
                     {{0, 22, 2}, {3, 22, 2}, {6, 31, 1}, {11, 24, 2}}},
        NotationCase{"RestsCarryVolumeOrPanOnly",
                     "",
                     "E3:6/2 r:2v80 r:2 r:1p3 D3",
                     {{0, 40, 6}, {2, 255, 2, 80}, {6, 255, 1, 255, 3}, {7, 38, 1}}},
        NotationCase{"PatternRepeatedAndTransposed",
                     "pattern up { C3 E3 }",
                     "$up*2+12 $up-36",
                     {{0, 48, 1}, {1, 52, 1}, {2, 48, 1}, {3, 52, 1}, {4, 0, 1}, {5, 4, 1}}},
        NotationCase{"NestedGroups",
                     "",
                     "( k22:3 ( k24 )*2-2 )*2",
                     {{0, 22, 3}, {3, 22, 1}, {4, 22, 1}, {5, 22, 3}, {8, 22, 1}, {9, 22, 1}}},
        NotationCase{"TrackPanAndWaitingVolume",
                     "",
                     "P4 v90 C3 r:1v40 P- D3 p2 r:1 E3",
                     {{0, 36, 1, 90, 4}, {1, 255, 1, 40}, {2, 38, 1}, {4, 40, 1, 255, 2}}},
        NotationCase{"VolumeShift",
                     "pattern loud { C3v100 }",
                     "v-30 $loud r:1v40 v+0 D3v50",
                     {{0, 36, 1, 70}, {1, 255, 1, 10}, {2, 38, 1, 50}}},
        NotationCase{"PositionsAndBarLines",
                     "",
                     "@24 |2 A3:12 | |3 r:12 |4 k22",
                     {{24, 45, 12}, {48, 22, 1}}}),
    [](const ::testing::TestParamInfo<NotationCase>& info) {
        // The name becomes part of the test's name, so googletest needs it unique within the suite
        // and made of letters, digits or underscores.
        return std::string(info.param.name);
    });

struct ErrorCase {
    const char* name;
    const char* score;
    // Both count from 1, and the column is that of the first character of the item at fault, not
    // of the character inside it.
    int line, column;
    const char* message;  // a part of the message
};

class ScoreErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScoreErrors, AreReportedWithLineAndColumn) {
    const ErrorCase& c = GetParam();
    CompiledSong song;
    ScoreError error;
    ASSERT_FALSE(CompileScore(c.score, &song, &error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    // The file name is only a label put before the position; no such file is opened by this test.
    EXPECT_EQ(songc::FormatScoreError("tune.score", error), "tune.score:" + std::to_string(c.line) +
                                                                ":" + std::to_string(c.column) +
                                                                ": " + error.message);
}

// Some mistakes show up away from their cause. ((C3)*64)*65 would make 4160 events and is reported
// at the C3 inside, and after @0 it is the D3 that is out of order. RunawayRepeat needs a limit of
// its own: r:0 adds no event and no time, so 4096 cubed passes would never reach the event limit.
// A pattern is checked even when no track plays it.
INSTANTIATE_TEST_SUITE_P(
    SongCompiler, ScoreErrors,
    ::testing::Values(
        ErrorCase{"UnknownTopLevelWord", "tempo 100", 1, 1,
                  "expected 'song', 'pattern' or 'track'"},
        ErrorCase{"SongValueOutOfRange", "song clickMs=0", 1, 6,
                  "clickMs must lie between 1 and 65535"},
        ErrorCase{"UnknownSongSetting", "song\n  tempo=3", 2, 3, "unknown song setting 'tempo'"},
        ErrorCase{"SettingNotANumber", "song clickMs=fast", 1, 6, "'fast' is not a whole number"},
        ErrorCase{"TrackNumberTooHigh", "track 16", 1, 7, "track numbers run from 0 to 15"},
        ErrorCase{"TrackWrittenTwice", "track 3 {}\ntrack 3", 2, 7, "track 3 is already written"},
        ErrorCase{"TrackSettingOutOfRange", "track 0 wave=300", 1, 9,
                  "wave must lie between 0 and 255"},
        ErrorCase{"UnknownItem", "track 0 {\n  C3 H3\n}", 2, 6, "'H3' is not a note"},
        ErrorCase{"StrayKeyword", "track 0 { C3\npattern p { D3 } }", 2, 1,
                  "'pattern' is not a note"},
        ErrorCase{"OctaveTooHigh", "track 0 {\n C8 }", 2, 2, "octave 0-7"},
        ErrorCase{"KeyBelowZero", "track 0 { Cb0 }", 1, 11, "key -1, outside 0-95"},
        ErrorCase{"VolumeTooHigh", "track 0 { C3v255 }", 1, 11, "'v' takes a number up to 254"},
        ErrorCase{"ModifierTwice", "track 0 { C3:2:3 }", 1, 11, "':' given twice"},
        ErrorCase{"EventsOutOfOrder", "track 0 { C3:2 @0 D3 }", 1, 19,
                  "event at click 0 does not come after the event at click 0"},
        ErrorCase{"BraceNeverClosed", "track 0 { C3 ", 1, 9, "this '{' is never closed"},
        ErrorCase{"GroupNeverClosed", "track 0 { ( C3 }", 1, 11, "this '(' is never closed"},
        ErrorCase{"StrayCloseParen", "track 0 { C3 )*2 }", 1, 14, "this ')' has no '('"},
        ErrorCase{"RepeatTooLarge", "track 0 { (C3)*4097 }", 1, 14,
                  "a repeat count is a number from 1 to 4096"},
        ErrorCase{"TooManyEvents", "track 0 { ((C3)*64)*65 }", 1, 13, "at most 4096 events"},
        ErrorCase{"UnknownPattern", "track 0 { $nope }", 1, 11, "no pattern named 'nope'"},
        ErrorCase{"PatternDefinedTwice", "pattern a { C3 }\npattern a { D3 }", 2, 9,
                  "pattern 'a' is already defined"},
        ErrorCase{"MistakeInUnusedPattern", "pattern a {\n  C3 X9 }", 2, 6, "'X9' is not a note"},
        ErrorCase{"VolumeShiftedOutOfRange", "track 0 { v+60 C3v200 }", 1, 16,
                  "takes this volume to 260"},
        ErrorCase{"BarLineMidMeasure", "track 0 { C3:1 | }", 1, 16,
                  "bar line at click 1, 1 clicks into measure 0"},
        ErrorCase{"NumberedBarLineMisplaced",
                  "song beatsPerMeasure=2 clicksPerBeat=3\ntrack 0 { r:5 |1 }", 2, 15,
                  "bar line 1 belongs at click 6, but the track is at click 5"},
        ErrorCase{"RunawayRepeat", "track 0 { (((( r:0 )*4096 )*4096 )*4096) }", 1, 16,
                  "too many steps"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });
}  // namespace
