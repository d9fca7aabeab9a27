/*
 * Plays melody and drum voices through a mixer that renders into memory, then measures pitch,
 * level and position in the result. Each melody track has a pair of buffers for every octave, and
 * successive strikes in an octave swap between the two so that the old note can finish while the
 * new one starts. A drum voice has one buffer that restarts on each strike. Buffer states are read
 * before the next Render call, as rendering is what moves time on. The last tests start the music
 * by hand to show what happens without a device or a usable wave table.
 */
#include "music/voices.h"

#include "music_fixture.h"

namespace music_test {
namespace {

class VoicesTest : public MusicTest {};

// j picks one buffer of the octave's pair, 0 or 1.
SoundBuffer Buffer(int track, int octave, int j) {
    return melodyVoices[track].buffers[octave][j];
}

TEST_F(VoicesTest, RepeatedAndNewKeysAlternateThePair) {
    // Keys 40, 40, 41 all sit in octave 3: E, E again, F.
    struct Step {
        int key;
        int looping;    // buffer of the pair that now loops
        int releasing;  // buffer finishing its last pass, or -1
        double hz;
    } steps[] = {{40, 0, -1, 330}, {40, 1, 0, 330}, {41, 0, 1, 349}};
    for (const Step& s : steps) {
        LoopNote(s.key, true, 0, 1000);
        // Looked at before anything is rendered, because the releasing buffer would have stopped
        // by then.
        for (int j = 0; j < 2; ++j) {
            SoundBufferStatus status = GetSoundBufferStatus(Buffer(0, 3, j));
            if (j == s.looping) {
                EXPECT_TRUE(status.looping) << "key " << s.key << " buffer " << j;
            } else {
                EXPECT_EQ(status.playing, j == s.releasing) << "key " << s.key << " buffer " << j;
                EXPECT_FALSE(status.looping);
            }
        }
        EXPECT_EQ(melodyVoices[0].soundingKey, s.key);
        // The release pass lasts one cycle (about 3 ms); measure after it.
        std::vector<float> out = Render(Rate / 2);
        // Two floats make a frame, so this drops the first 1024 frames.
        out.erase(out.begin(), out.begin() + 2 * 1024);
        EXPECT_NEAR(MeasurePitch(out), s.hz, 0.05) << "key " << s.key;
    }
}

TEST_F(VoicesTest, TrackFrequencyShiftsEveryRate) {
    for (int frequency : {1000, 800}) {
        for (int octave = 0; octave < OctaveCount; ++octave) {
            SCOPED_TRACE(testing::Message() << "frequency " << frequency << " octave " << octave);
            const OctaveRow& row = OctaveTable[octave];
            // The track's frequency is added to the playing rate as a plain difference from 1000
            // and does not scale it: 800 takes 200 samples per second off every octave. In octave
            // 0 a cycle of 256 samples and a multiplier of 1 give 256 * 440 / 8 = 14080, or 13880
            // at 800. The interval this makes thus differs from octave to octave.
            int expected = row.cycleSamples * 440 * row.rateMultiplier / 8 + frequency - 1000;
            // Both buffers of the pair: the same key struck twice.
            for (int strike = 0; strike < 2; ++strike) {
                // 9 semitones above C is A, so every octave is struck on the note the formula's
                // 440 belongs to.
                LoopNote(12 * octave + 9, true, 0, frequency);
                std::vector<float> out = Render(Rate / 2);
                out.erase(out.begin(), out.begin() + 2 * 2048);
                // Cycles per second times samples per cycle gives back the playing rate, so the
                // tolerance of 20 is in samples per second.
                EXPECT_NEAR(MeasurePitch(out) * row.cycleSamples, expected, 20);
            }
            // Note off, then enough frames for the last pass to end, so the next octave is
            // measured on its own.
            LoopNote(0, false, 0, frequency);
            Render(4096);
        }
    }
}

// Keys 0 and 95 are the ends of the range: three octaves below the middle C of 262 Hz and four
// above the B of 494 Hz. The tables use whole-number pitches, and the tolerance of 0.02 % is tight
// enough to tell 262 from the exact 261.63.
TEST_F(VoicesTest, KeyFortyFiveIsConcertA) {
    struct Case {
        int key;
        double hz;
    } cases[] = {{45, 440}, {57, 880}, {33, 220}, {0, 262.0 / 8}, {95, 494.0 * 16}};
    for (const Case& c : cases) {
        LoopNote(c.key, true, 0, 1000);
        std::vector<float> out = Render(Rate / 2);
        out.erase(out.begin(), out.begin() + 2 * 4096);
        EXPECT_NEAR(MeasurePitch(out), c.hz, c.hz * 2e-4) << "key " << c.key;
        LoopNote(0, false, 0, 1000);
        Render(8192);
    }
}

TEST_F(VoicesTest, OneShotOctaveZeroIsFourCyclesOnce) {
    ASSERT_EQ(BuildMelodyVoice(1, 0, 1), 1);
    // The rate follows from the pitch: 262 / 8 Hz * 256 samples a cycle = 8384. Four cycles are
    // 1024 samples.
    OneShotNote(0, true, 1, 1000);  // C of octave 0: 1024 samples at 8384 per second
    // 250 ms, about twice the length of the sound, so its end falls inside what is rendered.
    std::vector<float> out = Render(Rate / 4);
    size_t lastSounding = 0;
    for (size_t f = 0; f < out.size() / 2; ++f)
        if (out[2 * f] != 0.0f) lastSounding = f;
    EXPECT_NEAR(static_cast<double>(lastSounding), 1024.0 * Rate / 8384, 3.0);  // about 122 ms
    EXPECT_FALSE(GetSoundBufferStatus(Buffer(1, 0, 0)).playing);
    // The key stays set after the sound has run out by itself; it takes a note off to clear it.
    EXPECT_EQ(melodyVoices[1].soundingKey, 0);
}

// Each volume step below 255 takes off 8 hundredths of a decibel: 200 gives 55 * 8 = 440, and 0
// gives 2040. Pan 6 is the middle, lower steps quieten the right side and higher ones the left, up
// to 2560 at either end.
TEST_F(VoicesTest, VolumeAndPanInHundredthsOfADecibel) {
    struct Case {
        int volume;
        int pan;
        double left, right;
    } cases[] =
        {
            {200, 6, -440, -440},  {254, 6, -8, -8},     {0, 6, -2040, -2040},
            {254, 0, -8, -2568},   {254, 12, -2568, -8}, {254, 3, -8, -8 - 1270},
            {200, 13, -440, -440},  // a pan step off the table leaves the pan as it was
        };
    // A note has to sound first, since a silent melody voice ignores volume and pan.
    LoopNote(45, true, 0, 1000);
    for (const Case& c : cases) {
        // Back to the middle before each case, so the step of 13, which changes nothing, is
        // measured against a known pan.
        SetMelodyPan(0, 6);
        SetMelodyVolume(0, c.volume);
        SetMelodyPan(0, c.pan);
        std::vector<float> out = Render(Rate / 4);
        EXPECT_NEAR(LevelHundredthsDb(out, 0), c.left, 5) << c.volume << "/" << c.pan;
        EXPECT_NEAR(LevelHundredthsDb(out, 1), c.right, 5) << c.volume << "/" << c.pan;
    }
}

// What is set on a silent voice is dropped, not saved up: the note that follows starts at full
// level on both sides in spite of the 0 volume and the pan to one side.
TEST_F(VoicesTest, NothingSoundingTakesNoVolumePanOrNoteOff) {
    SetMelodyVolume(2, 0);
    SetMelodyPan(2, 0);
    LoopNote(0, false, 2, 1000);
    EXPECT_EQ(melodyVoices[2].soundingKey, NoKey);
    LoopNote(45, true, 2, 1000);
    std::vector<float> out = Render(Rate / 4);
    EXPECT_NEAR(LevelHundredthsDb(out, 0), 0, 5);
    EXPECT_NEAR(LevelHundredthsDb(out, 1), 0, 5);
}

TEST_F(VoicesTest, KeysAboveTheTablesAreIgnored) {
    // 95 is the last key, the B of octave 7; 96 would be octave 8, past the tables.
    for (int key : {96, 200, 254}) {
        LoopNote(key, true, 0, 1000);
        OneShotNote(key, true, 0, 1000);
        EXPECT_EQ(melodyVoices[0].soundingKey, NoKey);
    }
    std::vector<float> out = Render(1024);
    EXPECT_EQ(Rms(out, 0), 0.0);
}

TEST_F(VoicesTest, WaveNumberAbove99KeepsTheVoice) {
    SoundBuffer before = Buffer(3, 5, 1);
    // Without this the comparison below would also hold for a voice that had never been built.
    ASSERT_NE(before, NoSoundBuffer);
    for (int wave : {100, 255}) {
        EXPECT_EQ(BuildMelodyVoice(3, wave, 0), 0);
        EXPECT_EQ(Buffer(3, 5, 1), before);
    }
}

// The second strike takes the other buffer of the pair and leaves the first alone, so both sound
// at once. Note off clears the key but does not cut the sound, unlike a looping voice, which needs
// it to come to an end.
TEST_F(VoicesTest, OneShotRestrikeLetsTheFirstPlayOn) {
    ASSERT_EQ(BuildMelodyVoice(1, 0, 1), 1);
    OneShotNote(45, true, 1, 1000);
    // Only 256 frames, so the first strike is still sounding when the second comes.
    Render(256);
    OneShotNote(45, true, 1, 1000);
    EXPECT_TRUE(GetSoundBufferStatus(Buffer(1, 3, 0)).playing);
    EXPECT_TRUE(GetSoundBufferStatus(Buffer(1, 3, 1)).playing);
    OneShotNote(0, false, 1, 1000);
    EXPECT_EQ(melodyVoices[1].soundingKey, NoKey);
    EXPECT_TRUE(GetSoundBufferStatus(Buffer(1, 3, 1)).playing);  // plays to its end
}

class DrumTest : public MusicTest {
  protected:
    void SetUp() override {
        MusicTest::SetUp();
        // Stored in capitals while the tests ask for WAVE_Bass02, so these loads also depend on a
        // lookup that ignores case.
        resources.Add(ResourceWave, "WAVE_BASS02", FixedLayoutDrum(40000));
    }
};

TEST_F(DrumTest, KeySetsTheRate) {
    ASSERT_EQ(LoadDrumVoice("WAVE_Bass02", 0), 1);
    for (int key : {22, 24, 31}) {
        PlayDrum(key, 0);
        Render(Rate / 10);
        // The rate is key * 800 + 100 samples per second: key 22 gives 17700, which is frame 1770
        // after a tenth of a second. Each strike starts again at frame 0, otherwise the three
        // positions would add up.
        double expected = (key * 800 + 100) / 10.0;
        EXPECT_NEAR(GetSoundBufferStatus(drumVoices[0].buffer).frame, expected, 1.0)
            << "key " << key;
    }
}

// By the second strike the buffer is well into the sample. Nothing is rendered after that strike,
// so the frame must be exactly 0.
TEST_F(DrumTest, PlayRestartsFromTheStart) {
    ASSERT_EQ(LoadDrumVoice("WAVE_Bass02", 2), 1);
    PlayDrum(22, 2);
    Render(Rate / 10);
    PlayDrum(22, 2);
    EXPECT_EQ(GetSoundBufferStatus(drumVoices[2].buffer).frame, 0u);
    EXPECT_TRUE(GetSoundBufferStatus(drumVoices[2].buffer).playing);
}

TEST_F(DrumTest, VolumeAndPanReachAQuietBuffer) {
    ASSERT_EQ(LoadDrumVoice("WAVE_Bass02", 1), 1);
    // Set before the drum is struck. Unlike a melody voice, a loaded drum voice keeps both for the
    // next strike.
    SetDrumVolume(1, 200);
    SetDrumPan(1, 0);
    PlayDrum(22, 1);
    std::vector<float> out = Render(1024);
    const double full = 90.0 / 128;  // the sample's steady level
    // 2000 * log10 gives hundredths of a decibel. Volume 200 costs 440 on both sides, and pan 0
    // takes another 2560 off the right. Any frame would do while the sample holds its level; 500
    // is one well inside the 1024.
    EXPECT_NEAR(2000 * std::log10(out[2 * 500] / full), -440, 2);
    EXPECT_NEAR(2000 * std::log10(out[2 * 500 + 1] / full), -440 - 2560, 2);
}

TEST_F(DrumTest, MissingOrBrokenSamplesLeaveTheVoiceSilent) {
    // One sample claims a length of 101 with only 100 there, and the other is cut down to 40
    // bytes. Both are found by name, so it is their contents that get them refused.
    resources.Add(ResourceWave, "WAVE_LONGCLAIM", FixedLayoutDrum(100, 101));
    std::vector<unsigned char> chopped = FixedLayoutDrum(100);
    chopped.resize(40);
    resources.Add(ResourceWave, "WAVE_CHOPPED", chopped);
    for (const char* name : {"WAVE_Nothing", "WAVE_LongClaim", "WAVE_Chopped"}) {
        EXPECT_EQ(LoadDrumVoice(name, 3), 0) << name;
        EXPECT_EQ(drumVoices[3].buffer, NoSoundBuffer) << name;
    }
    // With no buffer in the voice these calls must do nothing, as a song may still play a drum
    // that failed to load.
    PlayDrum(22, 3);
    SetDrumVolume(3, 100);
    SetDrumPan(3, 4);
    EXPECT_EQ(Rms(Render(1024), 0), 0.0);
}

// Every load goes to voice 4, so if a reload kept the old buffer the mixer would run out and a
// later load would return 0.
TEST_F(DrumTest, ReloadingReleasesTheOldBuffer) {
    // Far more loads than the mixer has buffers.
    for (int i = 0; i < 3 * SoundBufferCount; ++i) ASSERT_EQ(LoadDrumVoice("WAVE_Bass02", 4), 1);
}

// The wave table here is good, so the null device alone is what turns the music off. After that,
// loading and building return 0 and the buffers stay empty.
TEST(VoicesDisabledTest, EveryOperationReturnsAtOnce) {
    Resources resources;
    resources.Add(ResourceWave, "WAVE100", SineWaveTable());
    EXPECT_EQ(InitMusic(nullptr), 0);
    EXPECT_EQ(LoadWaveTable(), 0);
    EXPECT_EQ(BuildMelodyVoice(0, 0, 0), 0);
    EXPECT_EQ(melodyVoices[0].buffers[0][0], NoSoundBuffer);
    EXPECT_EQ(GetMusicPosition(), 0);
    SetResourceTable({nullptr, 0});
}

// The size is a minimum: one byte short is refused, while 7 spare bytes do no harm.
TEST(VoicesDisabledTest, AWaveTableOneByteShortIsRefused) {
    struct Case {
        size_t bytes;
        int music;
    } cases[] = {{WaveCount * WaveLength - 1, 0},
                 {0, 0},
                 {WaveCount * WaveLength, 1},
                 {WaveCount * WaveLength + 7, 1}};
    for (const Case& c : cases) {
        Resources resources;
        std::vector<unsigned char> table = SineWaveTable();
        table.resize(c.bytes);
        resources.Add(ResourceWave, "WAVE100", table);
        SoundDevice* device = OpenOfflineSoundDevice(Rate);
        EXPECT_EQ(InitMusic(device), c.music) << c.bytes;
        EXPECT_EQ(LoadWaveTable(), c.music) << c.bytes;
        // Ends the music in every round, refused or not, so the next case starts with a device of
        // its own.
        EndMusic();
        SetResourceTable({nullptr, 0});
    }
}

TEST(VoicesDisabledTest, NoWaveTableDisablesTheMusic) {
    Resources resources;
    // The right data under the wrong name, with a working device, so the missing WAVE100 is the
    // one reason for the failure.
    resources.Add(ResourceWave, "WAVE099", SineWaveTable());
    SoundDevice* device = OpenOfflineSoundDevice(Rate);
    EXPECT_EQ(InitMusic(device), 0);
    EXPECT_EQ(BuildMelodyVoice(0, 0, 0), 0);
    // Starting the music and mixing 48000 frames must leave the position at 0: a song does not
    // advance while the music is off.
    StartMusic();
    std::vector<float> out(2 * 48000);
    MixFrames(out.data(), 48000);
    EXPECT_EQ(GetMusicPosition(), 0);
    SetResourceTable({nullptr, 0});
}

}  // namespace
}  // namespace music_test
