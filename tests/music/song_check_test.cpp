// What the song tools tell a modder: why a song is refused, and each place
// where a song that loads will not play as written.
#include "tools/song/song_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "music/song_writer.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

namespace {
// A small song that plays as written: every track sets its volume on its
// first event, positions rise, and the repeat runs forwards.
SongDraft Clean() {
    // The defaults the cases below build on: a volume of 150 on each track's first event is in
    // force to its end, since 255 on a later event sets no volume.
    SongDraft song;
    song.repeatStart = 12;
    song.repeatEnd = 48;
    // Eight events a track on clicks 0, 6 ... 42, so event i sits on click 6 * i and the last one
    // stays short of the repeat end at 48. The cases below pick events by index and rely on this
    // spacing.
    for (int t : {0, 2, 8}) {
        song.tracks[t].wave = t == 8 ? 1 : 47;
        for (int c = 0; c < 48; c += 6)
            song.tracks[t].events.push_back(
                {c, 45, 3, static_cast<uint8_t>(c == 0 ? 150 : 255), 255});
    }
    return song;
}

class SongCheck : public ::testing::Test {
  protected:
    // ParseSong fills event pools that must exist first, so a failed InitSongInfo ends the test
    // here.
    void SetUp() override { ASSERT_EQ(InitSongInfo(), 1); }
    void TearDown() override { FreeEventPools(); }

    // Encodes the draft, loads it and collects the warnings. SongWarnings reads the global
    // songInfo, so it has to come after the parse. A song under test must load, as warnings are
    // about songs that were accepted. The check is an EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    std::vector<std::string> WarningsOf(const SongDraft& song) {
        bytes = EncodeSong(song);
        EXPECT_EQ(ParseSong(bytes.data(), bytes.size()), 1);
        return SongWarnings(songInfo);
    }
    std::vector<unsigned char> bytes;
};

TEST_F(SongCheck, ASongThatPlaysAsWrittenHasNoWarnings) {
    EXPECT_TRUE(WarningsOf(Clean()).empty());
}

TEST_F(SongCheck, TheBuiltInSongPlaysAsWritten) {
    SetResourceTable(BuiltinResources());
    ResourceSpan song = FindResource(ResourceSong, "TOBBLE");
    ASSERT_NE(song.data, nullptr);
    ASSERT_EQ(ParseSong(song.data, song.size), 1);
    // Compared with an empty list instead of asking for empty(), so that a failure prints the
    // warnings themselves.
    EXPECT_EQ(SongWarnings(songInfo), std::vector<std::string>{});
    SetResourceTable({nullptr, 0});
}

// One mistake made to a fresh copy of Clean(), and the full list of warnings it must give.
struct WarningCase {
    const char* what;
    std::function<void(SongDraft&)> change;
    std::vector<std::string> warnings;  // exactly these, in this order
};

// The lists are compared whole, so a case also fails when its change sets off an extra warning or
// a different order.
TEST_F(SongCheck, EachCaseThatWillNotPlayAsWrittenGetsOneLineNamingTrackAndClick) {
    const WarningCase cases[] = {
        {"click length 0",
         [](SongDraft& s) { s.clickMs = 0; },
         {"the click length is 0 ms: the song never plays"}},
        {"repeat end at the repeat start",
         [](SongDraft& s) { s.repeatEnd = 12; },
         {"the repeat end, click 12, is at or before the repeat start, click 12: once there "
          "the song plays click 12 over and over"}},
        {"repeat end before the repeat start",
         [](SongDraft& s) { s.repeatEnd = 6; },
         {"the repeat end, click 6, is at or before the repeat start, click 12: once there "
          "the song plays click 12 over and over"}},
        {"two events on one click",
         [](SongDraft& s) { s.tracks[2].events[3].position = 12; },
         {"track 2, click 12: a second event on one click; it and the rest of the track are "
          "skipped until the song goes back"}},
        {"a position out of order, once for each event that goes back",
         [](SongDraft& s) {
             // Event 2 moves from click 12 to 30, so event 3 at 18 goes back. Event 4 at 24 is
             // still below 30 but gets no warning: each event is compared with the one just before
             // it, not with the highest click so far.
             s.tracks[8].events[2].position = 30;
             // Event 5 moves from click 30 to 3, behind event 4 at 24, which gives the second
             // warning. Event 6 at 36 rises again.
             s.tracks[8].events[5].position = 3;
         },
         {"track 8, click 18: comes after an event at click 30; it and the rest of the track "
          "are skipped until the song goes back",
          "track 8, click 3: comes after an event at click 24; it and the rest of the track "
          "are skipped until the song goes back"}},
        {"a position before the first click",
         [](SongDraft& s) { s.tracks[0].events[0].position = -2; },
         {"track 0, click -2: before the song's first click; the track plays nothing from "
          "here on"}},
        {"an event at the repeat end",
         [](SongDraft& s) {
             // The repeat end itself is already out of reach: with an end of 48 the last click
             // that plays is 47. The volume stays 255 so that no late-volume warning joins this
             // one.
             s.tracks[0].events.push_back({48, 45, 3, 255, 255});
         },
         {"track 0, click 48: at or after the repeat end (click 48); it never plays"}},
        {"a track that never sets a volume",
         [](SongDraft& s) { s.tracks[2].events[0].volume = 255; },
         {"track 2, click 0: no event sets a volume; the track plays at volume 0 (-20.4 dB)"}},
        {"a volume on a track's last event",
         [](SongDraft& s) { s.tracks[8].events.back().volume = 90; },
         {"track 8, click 42: the volume 90 on the track's last event is set too late to "
          "reach it; it plays at 150"}},
        {"a lone event that sets the volume",
         [](SongDraft& s) {
             // Track 5 is empty in Clean(), so this event is both first and last. No earlier event
             // set a volume, hence the 0 in the message where track 8 above had 150.
             s.tracks[5].events.push_back({6, 40, 2, 120, 255});
         },
         {"track 5, click 6: the volume 120 on the track's last event is set too late to "
          "reach it; it plays at 0"}},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.what);
        SongDraft song = Clean();
        c.change(song);
        EXPECT_EQ(WarningsOf(song), c.warnings);
    }
}

TEST_F(SongCheck, ALastVolumeThatChangesNothingIsNoMistake) {
    SongDraft song = Clean();
    // The same value as the track's first event set. A late volume earns a warning only if it
    // differs from the one in force.
    song.tracks[0].events.back().volume = 150;  // already in force
    EXPECT_TRUE(WarningsOf(song).empty());
}

// Each block goes to both ParseSong and SongRefusal, so the loader's verdict and the tool's reason
// cannot drift apart. The last argument of SongRefusal is the number of events a track may hold.
TEST_F(SongCheck, ARefusedSongSaysWhichTrackAndWhichLimit) {
    std::vector<unsigned char> song = EncodeSong(Clean());
    // An empty reason means the song is accepted. This also shows that the blocks cut from it
    // below are refused for the cut alone.
    ASSERT_EQ(SongRefusal(song.data(), song.size(), 4096), "");

    // The whole song is 114 header bytes plus 3 tracks * 8 events * 8 bytes = 306. Track 8 is the
    // last track with events, so the missing byte is counted against it.
    std::vector<unsigned char> shortened(song.begin(), song.end() - 1);
    EXPECT_EQ(ParseSong(shortened.data(), shortened.size()), 0);
    EXPECT_EQ(SongRefusal(shortened.data(), shortened.size(), 4096),
              "track 8's 8 events run past the end: the tracks up to it need 306 bytes, the "
              "song has 305");

    SongDraft big = Clean();
    // One event over the limit, with every event really in the block, so the count is the reason
    // and not a short block.
    big.tracks[9].events.assign(4097, {0, 22, 0, 100, 255});
    std::vector<unsigned char> tooMany = EncodeSong(big);
    EXPECT_EQ(ParseSong(tooMany.data(), tooMany.size()), 0);
    EXPECT_EQ(SongRefusal(tooMany.data(), tooMany.size(), 4096),
              "track 9 has 4097 events, more than the 4096 a track holds");

    // The first 100 bytes still hold the right opening letters, which leaves the length as the
    // only reason.
    std::vector<unsigned char> header(song.begin(), song.begin() + 100);
    EXPECT_EQ(ParseSong(header.data(), header.size()), 0);
    EXPECT_EQ(SongRefusal(header.data(), header.size(), 4096),
              "100 bytes, shorter than the 114-byte header");

    std::vector<unsigned char> other = song;
    // Index 5 is the last character of the six that name the version.
    other[5] = '3';
    EXPECT_EQ(ParseSong(other.data(), other.size()), 0);
    EXPECT_EQ(SongRefusal(other.data(), other.size(), 4096),
              "it does not begin with \"Tuk-01\" or \"Tuk-02\"");
}
}  // namespace
