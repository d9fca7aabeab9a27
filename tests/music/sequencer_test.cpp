/*
 * Songs are drafted in code, encoded and loaded through the fixture, then driven in one of two
 * ways. Calling MusicTick directly runs single clicks, which suits checks of the state after an
 * exact click. StartMusic followed by rendering lets the mixer run the clicks, which suits checks
 * of timing, stopping and switching off. Results are read from the music state and the voices, or
 * measured in the rendered sound.
 */
#include "music/sequencer.h"

#include "music_fixture.h"

namespace music_test {
namespace {

class SequencerTest : public MusicTest {};

// What track 0 holds after each click, from click 0 on.
struct NoteCase {
    const char* what;
    // An event reads position, key, length, volume, pan; fields left out take the draft's
    // defaults.
    std::vector<SongEventDraft> events;
    // Entry n is the state once click n has run, with 255 for no sounding key.
    std::vector<int> soundingKey;
    std::vector<int> remaining;
};

TEST_F(SequencerTest, NoteLengthsAndTheOrderOfAClick) {
    // The click that strikes a note already counts: length 3 leaves 2, then 1, then 0, and the
    // next click releases the key before it looks at events. In the case of two events at click 0,
    // the second is never reached by its position again and holds back the one behind it, which is
    // why key 60 does not sound at click 2 and key 40 runs its full five clicks.
    const NoteCase cases[] = {
        {"length 3 is released at the start of click 3",
         {{0, 40, 3}, {9, 255}},
         {40, 40, 40, 255, 255},
         {2, 1, 0, 0, 0}},
        {"a note starting as the last ends takes over without a note off",
         {{0, 40, 2}, {2, 41, 1}, {9, 255}},
         {40, 40, 41, 255},
         {1, 0, 0, 0}},
        {"length 0 is released in its own click", {{0, 40, 0}, {9, 255}}, {255, 255}, {0, 0}},
        {"key 255 leaves the remaining length alone",
         {{0, 40, 4}, {1, 255, 9, 100, 3}, {9, 255}},
         {40, 40, 40, 40, 255},
         {3, 2, 1, 0, 0}},
        {"keys above the tables carry no note",
         {{0, 40, 4}, {1, 96, 0}, {2, 254, 0}, {9, 255}},
         {40, 40, 40, 40, 255},
         {3, 2, 1, 0, 0}},
        {"of two events at one click only the first fires",
         {{0, 40, 5}, {0, 50, 1}, {2, 60, 1}},
         {40, 40, 40, 40, 40, 255, 255},
         {4, 3, 2, 1, 0, 0, 0}},
        {"an event before the start never fires", {{-1, 40, 5}, {1, 45, 0}}, {255, 255}, {0, 0}},
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        SongDraft song;
        song.tracks[0] = Events(c.events);
        LoadSong(song);
        // The length of soundingKey sets the number of clicks, so remaining must have as many
        // entries.
        for (size_t click = 0; click < c.soundingKey.size(); ++click) {
            MusicTick();
            EXPECT_EQ(melodyVoices[0].soundingKey, c.soundingKey[click]) << "click " << click;
            EXPECT_EQ(musicState.RemainingLength[0], c.remaining[click]) << "click " << click;
        }
        StopMusic();
    }
}

TEST_F(SequencerTest, LengthZeroPlaysOnePass) {
    SongDraft song;
    song.tracks[0] = Events({{0, 45, 0}});
    LoadSong(song);
    MusicTick();
    // Key 45 lies in the octave 45 / 12 = 3, hence the index.
    SoundBuffer buffer = melodyVoices[0].buffers[3][melodyVoices[0].alternate];
    SoundBufferStatus status = GetSoundBufferStatus(buffer);
    EXPECT_TRUE(status.playing);
    EXPECT_FALSE(status.looping);
    // 1024 frames are about 21 ms, longer than a single pass at this key.
    Render(1024);
    EXPECT_FALSE(GetSoundBufferStatus(buffer).playing);
}

// Levels of track 0 in hundredths of a decibel after a number of clicks.
struct LevelCase {
    const char* what;
    std::vector<SongEventDraft> events;
    int clicks;
    double left, right;
};

TEST_F(SequencerTest, VolumeAndPanReachTheSoundingBuffer) {
    // The levels follow (volume - 255) * 8: 200 gives -440, 100 gives -1240 and 0 gives -2040. Pan
    // step 12 takes a further 2560 off the left and step 0 takes it off the right. The silent
    // event at click 10 keeps something ahead, without which a volume change is not pushed. In the
    // pan case the second event's volume 255 leaves the 200 in force.
    const LevelCase cases[] = {
        {"volume 200 while an event is ahead", {{0, 45, 20, 200}, {10, 255}}, 2, -440, -440},
        {"no volume events: track volume 0", {{0, 45, 20}, {10, 255}}, 2, -2040, -2040},
        {"a later volume is pushed while events remain",
         {{0, 45, 20, 200}, {3, 255, 0, 100}, {10, 255}},
         4,
         -1240,
         -1240},
        {"after the last event the volume is no longer pushed",
         {{0, 45, 20, 200}, {3, 255, 0, 100}},
         5,
         -440,
         -440},
        {"pan follows the note on, reaching the new note's buffer",
         {{0, 45, 1, 200, 6}, {1, 57, 5, 255, 12}, {10, 255}},
         2,
         -440 - 2560,
         -440},
        {"pan step 0", {{0, 45, 9, 200, 0}, {10, 255}}, 1, -440, -440 - 2560},
        {"a pan off the table leaves the pan", {{0, 45, 9, 200, 13}, {10, 255}}, 1, -440, -440},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without it the second case, which expects volume 0, would still have the 200 of the
        // first.
        Restart();  // track volumes outlive a song
        SongDraft song;
        song.tracks[0] = Events(c.events);
        LoadSong(song);
        Tick(c.clicks);
        // The music is not started, so no clicks run while this renders and the voices stay as the
        // ticks left them.
        std::vector<float> out = Render(Rate / 4);
        // Skip the last pass of any released note (a few milliseconds).
        EXPECT_NEAR(LevelHundredthsDb(out, 0, 2048), c.left, 6);
        EXPECT_NEAR(LevelHundredthsDb(out, 1, 2048), c.right, 6);
    }
}

TEST_F(SequencerTest, RepeatEndJumpsBackToRepeatStart) {
    // Every event is marked by its position in its volume, so TrackVolume
    // tells which one fired last.
    struct Case {
        int32_t from;
        int clicks;
        int32_t position;
        int32_t lastFired;
    } cases[] = {
        {5, 1, 2, 5},  // click 5 is the last before the end
        {6, 1, 2, 6},  // a position at the end plays once, then jumps
        {8, 1, 2, 8},  // so does one beyond it
        {5, 3, 4, 3},  // after the jump the repeat plays on
        {0, 10, 2, 5},
    };
    SongDraft song;
    song.repeatStart = 2;
    song.repeatEnd = 6;
    // The events go on past the repeat end at 6, so that starting at 6 or 8 has something to fire.
    for (uint8_t p = 0; p <= 8; ++p) song.tracks[9].events.push_back({p, 255, 0, p});
    LoadSong(song);
    // From 5, three clicks fire 5, jump to 2, then fire 2 and 3, which leaves position 4. From 0,
    // ten clicks fire 0 to 5, jump, then fire 2 to 5 and jump again.
    for (const Case& c : cases) {
        SeekToClick(c.from);
        Tick(c.clicks);
        EXPECT_EQ(GetMusicPosition(), c.position) << "from " << c.from;
        EXPECT_EQ(musicState.TrackVolume[9], c.lastFired) << "from " << c.from;
    }
}

TEST_F(SequencerTest, TheGameSongLoopsFromMeasureTwo) {
    SongDraft song;  // the timing of the game's own song
    song.clicksPerBeat = 3;
    song.beatsPerMeasure = 4;
    song.repeatStart = 24;
    song.repeatEnd = 408;
    song.tracks[0] = Events({{0, 255}, {23, 255}, {24, 255}, {30, 255}});
    song.tracks[1] = Events({{25, 255}});
    song.tracks[2] = Events({{3, 255}});
    LoadSong(song);
    // The argument counts measures: 2 * 4 beats * 3 clicks = 24.
    SetMusicPosition(2);
    EXPECT_EQ(GetMusicPosition(), 24);
    // Each cursor goes to the first event at or after click 24: the one at 24 itself, the one at
    // 25, and none on the track whose only event is at 3.
    EXPECT_EQ(musicState.EventCursor[0], &songInfo.tracks[0].pool[2]);
    EXPECT_EQ(musicState.EventCursor[1], &songInfo.tracks[1].pool[0]);
    EXPECT_EQ(musicState.EventCursor[2], nullptr);
    SetMusicPosition(0);
    Tick(407);
    EXPECT_EQ(GetMusicPosition(), 407);
    Tick(1);
    EXPECT_EQ(GetMusicPosition(), 24);
}

TEST_F(SequencerTest, DrumEventsPlayPanAndPushVolume) {
    resources.Add(ResourceWave, "WAVE_SNARE01", FixedLayoutDrum(40000));
    SongDraft song;
    song.tracks[10].wave = 2;  // "WAVE_Snare01"
    song.tracks[10].events = {{0, 22, 0, 200, 0}, {1, 255}, {50, 255}};
    song.tracks[11].wave = 12;  // no such sample: the voice stays silent
    song.tracks[11].events = {{0, 22, 0, 200}};
    LoadSong(song);
    // Drum voices start at track 8, so track 11 is voice 3.
    EXPECT_EQ(drumVoices[3].buffer, NoSoundBuffer);
    Tick(1);
    std::vector<float> out = Render(1024);
    // The sample holds a steady 218, which is 90 above the 8-bit midpoint of 128, so any one frame
    // shows the level.
    const double full = 90.0 / 128;
    EXPECT_NEAR(2000 * std::log10(out[2 * 500] / full), -440, 2);
    EXPECT_NEAR(2000 * std::log10(out[2 * 500 + 1] / full), -440 - 2560, 2);
    // Key 22 plays the sample at 17700 frames per second, so 1024 output frames move it on by
    // about 378.
    EXPECT_NEAR(GetSoundBufferStatus(drumVoices[2].buffer).frame, 1024.0 * 17700 / Rate, 1);
}

TEST_F(SequencerTest, ADrumSampleNumberAbove11KeepsTheVoicesSample) {
    resources.Add(ResourceWave, "WAVE_SNARE01", FixedLayoutDrum(40000));
    SongDraft song;
    song.tracks[11].wave = 2;  // "WAVE_Snare01"
    LoadSong(song);
    const SoundBuffer snare = drumVoices[3].buffer;
    ASSERT_NE(snare, NoSoundBuffer);
    // 12 is the first number past the last sample, and 255 the highest a byte can hold.
    for (uint8_t wave : {12, 200, 255}) {
        song.tracks[11].wave = wave;
        LoadSong(song);
        EXPECT_EQ(drumVoices[3].buffer, snare) << int(wave);
    }
}

TEST_F(SequencerTest, StopThenStartResumesWithoutSoundingAgain) {
    SongDraft song;
    song.clickMs = 10;
    song.tracks[0] = Events({{0, 45, 5, 200}, {20, 255}});
    LoadSong(song);
    StartMusic();
    // The first click comes one click length after the start, so these two run at 10 and 20 ms.
    Render(Rate * 25 / 1000);  // clicks 0 and 1
    StopMusic();
    EXPECT_EQ(GetMusicPosition(), 2);
    EXPECT_EQ(melodyVoices[0].soundingKey, NoKey);
    StartMusic();
    Render(Rate * 15 / 1000);  // click 2
    EXPECT_EQ(GetMusicPosition(), 3);
    EXPECT_EQ(melodyVoices[0].soundingKey, NoKey);
    EXPECT_EQ(musicState.RemainingLength[0], 2);  // 5 - 3 clicks: it simply runs down
}

TEST_F(SequencerTest, StopDoesNotReplayAFinishedOneShotNote) {
    SongDraft song;
    song.tracks[0] = Events({{0, 45, 9, 200}, {20, 255}}, 1);
    LoadSong(song);
    Tick(1);
    // Only one click has run, so the track still holds the key with 8 clicks left although its
    // sound is over. The stop therefore has a note to let go of, and doing so must not start the
    // buffer again.
    Render(Rate / 4);  // the one-shot note ends
    StopMusic();
    EXPECT_EQ(melodyVoices[0].soundingKey, NoKey);
    EXPECT_EQ(Rms(Render(1024), 0), 0.0);
}

TEST_F(SequencerTest, ClicksComeAtExactOutputFrames) {
    // 7 ms at 44100 frames per second is 308.7 frames: the fraction must carry.
    constexpr int rate = 44100;
    Restart(rate);
    SongDraft song;
    song.clickMs = 7;
    // Far enough away that the position never jumps back and can serve as a count of clicks.
    song.repeatEnd = 1 << 30;
    LoadSong(song);
    StartMusic();
    // Rendering one frame at a time shows exactly which frame a click precedes.
    float frame[2];
    uint64_t rendered = 0;
    int32_t clicks = 0;
    while (clicks < 10000) {
        MixFrames(frame, 1);
        ++rendered;
        if (GetMusicPosition() != clicks) {
            ++clicks;
            // The click ran before the frame just rendered.
            uint64_t expected = uint64_t{7} * rate * static_cast<uint64_t>(clicks) / 1000;
            // Click 1 is due at frame 308 and click 2 at 617 (617.4). Dropping the fraction each
            // time would give 616, and would be 7000 frames out after 10000 clicks.
            ASSERT_EQ(rendered - 1, expected) << "click " << clicks;
        }
    }
}

// With no time between clicks the next one would always be due at once, so the position has to
// stay at 0.
TEST_F(SequencerTest, ZeroLengthClicksNeverStart) {
    SongDraft song;
    song.clickMs = 0;
    LoadSong(song);
    StartMusic();
    Render(Rate / 10);
    EXPECT_EQ(GetMusicPosition(), 0);
}

}  // namespace
}  // namespace music_test

namespace music_test {
namespace {
// Music switched off goes on unheard: switched on again it sounds exactly as
// it would have at that moment had it never been off.
TEST_F(SequencerTest, MusicSwitchedOffKeepsItsTime) {
    SongDraft song;
    song.clickMs = 10;
    song.tracks[0] = Events({{0, 45, 3, 200}, {4, 50, 3, 200}, {8, 52, 3, 200}, {12, 255}});
    // 55 ms falls between two clicks, 5 ms into the note struck at click 4, so the sound has to
    // come back in the middle of a note.
    const int half = Rate * 55 / 1000;
    LoadSong(song);
    StartMusic();
    const std::vector<float> heard = Render(2 * half);
    const int32_t position = GetMusicPosition();

    // The second run needs the same starting state as the first, or the samples could not be
    // compared one by one.
    Restart();
    LoadSong(song);
    StartMusic();
    SetMusicHeard(false);
    EXPECT_FALSE(IsMusicHeard());
    const std::vector<float> silent = Render(half);
    SetMusicHeard(true);
    const std::vector<float> after = Render(half);
    EXPECT_EQ(GetMusicPosition(), position);
    for (float x : silent) ASSERT_EQ(x, 0.0f);
    ASSERT_EQ(after.size(), heard.size() / 2);
    double loudest = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        // Samples are stereo, so half of heard.size() is where the second 55 ms begin.
        ASSERT_FLOAT_EQ(after[i], heard[heard.size() / 2 + i]) << i;
        loudest = std::max(loudest, std::fabs(double{after[i]}));
    }
    // Two silent runs would also match sample for sample; this rules them out.
    EXPECT_GT(loudest, 0.1) << "the second half holds notes";
}
}  // namespace
}  // namespace music_test
