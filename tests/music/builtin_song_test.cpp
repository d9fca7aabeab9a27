// The game's own song, once the build holds it: its size, timing and tracks
// are fixed, and its events must play as written.
#include <gtest/gtest.h>

#include "music/song.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

namespace {

TEST(BuiltinSongTest, TimingTracksAndOrder) {
    // The resource table is needed only for the lookup. It is emptied before the skip below can
    // leave the test, and the span is still used for parsing afterwards.
    SetResourceTable(BuiltinResources());
    ResourceSpan span = FindResource(kResourceSong, "TOBBLE");
    SetResourceTable({nullptr, 0});
    if (span.data == nullptr) GTEST_SKIP() << "the build holds no song yet";
    ASSERT_EQ(InitSongInfo(), 1);
    EXPECT_EQ(span.size, 7770u);
    ASSERT_EQ(ParseSong(span.data, span.size), 1);
    EXPECT_EQ(songInfo.clickMs, 100);
    EXPECT_EQ(songInfo.beatsPerMeasure, 4);
    EXPECT_EQ(songInfo.clicksPerBeat, 3);
    EXPECT_EQ(songInfo.repeatStart, 24);
    // A measure is 4 * 3 = 12 clicks, so the repeat runs from measure 2 (24 / 12) up to measure 34
    // (408 / 12): 384 clicks, or 38.4 seconds at 100 ms each.
    EXPECT_EQ(songInfo.repeatEnd, 408);
    struct Track {
        int frequency, wave, events;
    } want[TrackCount] = {{1000, 47, 86}, {1000, 47, 94}, {1000, 92, 130}, {1000, 99, 175},
                          {800, 92, 130}, {900, 92, 0},   {1000, 0, 0},    {1000, 0, 0},
                          {1000, 1, 134}, {1000, 2, 112}, {1000, 6, 96},   {1000, 5, 0},
                          {1000, 5, 0},   {1000, 5, 0},   {1000, 5, 0},    {1000, 5, 0}};
    for (int t = 0; t < TrackCount; ++t) {
        const TrackInfo& track = songInfo.tracks[t];
        EXPECT_EQ(track.frequency, want[t].frequency) << "track " << t;
        EXPECT_EQ(track.wave, want[t].wave) << "track " << t;
        EXPECT_EQ(track.oneShot, 0) << "track " << t;
        int n = 0;
        for (const NoteEvent* e = track.first; e != nullptr; e = e->next, ++n) {
            // Positions must rise strictly, since of two events on one click only the first would
            // fire.
            if (e->next != nullptr) {
                EXPECT_LT(e->position, e->next->position) << "track " << t;
            }
            // 255 means no note; keys from 96 to 254 would be passed over in silence.
            EXPECT_TRUE(e->key < 96 || e->key == 255) << "track " << t;
            EXPECT_TRUE(e->pan <= 12 || e->pan == 255) << "track " << t;
        }
        EXPECT_EQ(n, want[t].events) << "track " << t;
    }
    // Comes after the walk, because the events just read live in these pools.
    FreeEventPools();
}

}  // namespace
