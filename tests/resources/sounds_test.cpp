// The built-in sounds, the wave table and the song, checked as the game will
// read them from the embedded resource table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "music/song.h"
#include "music/voices.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/sounds/effects.h"
#include "resources/sounds/wave_writer.h"
#include "resources/sounds/wavetable.h"
#include "sound/wave_file.h"

namespace {
// Builds the value lowest byte first, whatever the host's byte order. The top byte is cast before
// its shift because p[3] is promoted to int, and 128 or more shifted left by 24 does not fit in a
// signed int.
uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Installs the embedded table before the test body, since FindResource can only find these names
// once the table is set.
class BuiltinSounds : public ::testing::Test {
  protected:
    void SetUp() override { SetResourceTable(BuiltinResources()); }
};

struct SoundCase {
    const char* name;
    double seconds;  // 0: a drum sample, short
};

// Thirteen entries, the same number that GiveTheSameBytesEveryTime expects of the recipes. A new
// sound needs an entry here and a new count there.
const SoundCase Sounds[] = {
    {"WAVE_GO", 0.46},    {"WAVE_TOBBLE", 0.62}, {"WAVE_READY", 0.80}, {"WAVE_SHOT", 0.07},
    {"WAVE_HIT", 0.23},   {"WAVE_OUT", 0.25},    {"WAVE_NEW", 0.82},   {"WAVE_SAFE", 0.25},
    {"WAVE_COUNT", 0.05}, {"WAVE_HICLOSE", 0},   {"WAVE_BASS02", 0},   {"WAVE_SNARE01", 0},
    {"WAVE_HIOPEN", 0},
};

// Reads the header at fixed offsets: 12 bytes of RIFF header, 8 + 18 of format chunk, 8 + 4 of
// fact chunk and 8 of data header, so the samples start at byte 58.
TEST_F(BuiltinSounds, EverySoundHasTheFixedLayoutLengthAndHeadroom) {
    for (const SoundCase& c : Sounds) {
        SCOPED_TRACE(c.name);
        ResourceSpan r = FindResource(kResourceWave, c.name);
        ASSERT_NE(r.data, nullptr);
        // Fatal, so that the header reads below cannot run past the end of a short resource.
        ASSERT_GT(r.size, 58u);
        const unsigned char* p = r.data;
        EXPECT_EQ(std::memcmp(p, "RIFF", 4), 0);
        EXPECT_EQ(U32(p + 4), r.size - 8);
        EXPECT_EQ(std::memcmp(p + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(U32(p + 16), 18u);
        EXPECT_EQ(U16(p + 20), 1);  // PCM
        EXPECT_EQ(U16(p + 22), 1);  // mono
        EXPECT_EQ(U32(p + 24), 22050u);
        EXPECT_EQ(U32(p + 28), 22050u);
        EXPECT_EQ(U16(p + 32), 1);
        EXPECT_EQ(U16(p + 34), 8);
        EXPECT_EQ(U16(p + 36), 0);
        EXPECT_EQ(std::memcmp(p + 38, "fact", 4), 0);
        EXPECT_EQ(U32(p + 42), 4u);
        EXPECT_EQ(std::memcmp(p + 50, "data", 4), 0);
        uint32_t samples = U32(p + 54);
        // Fatal as well, because the peak loop uses this count as its bound. Equality also rules
        // out a pad byte or another chunk after the samples.
        ASSERT_EQ(samples, r.size - 58);
        EXPECT_EQ(U32(p + 46), samples);
        double seconds = samples / 22050.0;
        // With no length given, only a range is checked: at 22050 samples a second, 662 to 11024
        // samples pass.
        if (c.seconds > 0) {
            EXPECT_NEAR(seconds, c.seconds, 0.01);
        } else {
            EXPECT_GT(seconds, 0.03);
            EXPECT_LT(seconds, 0.5);
        }
        int peak = 0;
        // Unsigned 8-bit samples rest at 128, so byte 0 counts as 128 and byte 255 as 127.
        for (uint32_t i = 0; i < samples; ++i) peak = std::max(peak, std::abs(p[58 + i] - 128));
        // Each sound keeps to the shared mix level, which leaves the music
        // and the effects room for each other (the headroom test sums them).
        EXPECT_LE(peak, std::lround(128 * synth::MixLevel)) << "louder than the mix level";
        EXPECT_GT(peak, 20) << "barely audible";
    }
}

// The go call tells the player to act now: it is at full level 30 ms after
// its start (the loudest 10 ms of it, within 1 dB), not after a swell.
TEST_F(BuiltinSounds, TheGoCallIsAtFullLevelWithinThirtyMilliseconds) {
    ResourceSpan r = FindResource(kResourceWave, "WAVE_GO");
    WaveData wave{};
    ASSERT_EQ(ReadWave(r.data, r.size, &wave), 1);
    const int window = 22050 / 100;  // 10 ms
    // Root mean square of the 220 samples starting at from, taken about the resting value 128. It
    // has no bounds check, so from + window must not exceed the sample count.
    auto level = [&](int from) {
        double sum = 0;
        for (int i = from; i < from + window; ++i) {
            double v = wave.samples[i] - 128.0;
            sum += v * v;
        }
        return std::sqrt(sum / window);
    };
    double loudest = 0;
    // Windows start every 110 samples and so overlap by half; a loud stretch that straddles one
    // window's edge falls inside the next.
    for (int from = 0; from + window <= static_cast<int>(wave.sampleBytes); from += window / 2)
        loudest = std::max(loudest, level(from));
    // Without this floor a silent call would pass, as both comparisons below would be 0 against 0.
    ASSERT_GT(loudest, 5.0);
    // A ratio of 0.89 is about -1 dB. The two windows start at samples 440 and 660.
    EXPECT_GE(level(2 * window), loudest * 0.89) << "the window from 20 to 30 ms";
    EXPECT_GE(level(3 * window), loudest * 0.89) << "and on from there";
}

TEST_F(BuiltinSounds, BothOfTheGamesReadersTakeEverySound) {
    for (const SoundCase& c : Sounds) {
        SCOPED_TRACE(c.name);
        ResourceSpan r = FindResource(kResourceWave, c.name);
        WaveData walked{}, fixed{};
        ASSERT_EQ(ReadWave(r.data, r.size, &walked), 1);
        ASSERT_EQ(ReadFixedLayoutWave(r.data, r.size, &fixed), 1);
        // The readers must point into the resource's own bytes rather than at a copy, so a
        // WaveData is valid only as long as the resource is.
        EXPECT_EQ(walked.samples, r.data + 58);
        EXPECT_EQ(fixed.samples, r.data + 58);
        EXPECT_EQ(walked.sampleBytes, r.size - 58);
        EXPECT_EQ(fixed.sampleBytes, r.size - 58);
    }
    // The music code looks its drums up by these names, so a renamed sample has to be renamed in
    // both places.
    for (const char* name : DrumSampleNames)
        EXPECT_NE(FindResource(kResourceWave, name).data, nullptr) << name;
}

// The build must give the same bytes every time: no clock, no shared state.
TEST(SoundGenerators, GiveTheSameBytesEveryTime) {
    int count = 0;
    const synth::SoundRecipe* recipes = synth::SoundRecipes(&count);
    ASSERT_EQ(count, 13);
    for (int i = 0; i < count; ++i) {
        int n = synth::EvenSampleCount(recipes[i].seconds);
        // Making a sound twice in one process exposes state carried from call to call, such as a
        // noise generator that is not seeded afresh. The comparison is made after conversion to 8
        // bits, on the bytes that would be stored.
        EXPECT_EQ(synth::ToUnsigned8(recipes[i].make(n)), synth::ToUnsigned8(recipes[i].make(n)))
            << recipes[i].name;
    }
    EXPECT_EQ(synth::MakeWaveTable(), synth::MakeWaveTable());
}

TEST_F(BuiltinSounds, NoTwoSoundsAreTheSame) {
    for (const SoundCase& a : Sounds)
        for (const SoundCase& b : Sounds) {
            // Both references point into the same array, so comparing addresses skips a sound
            // against itself and the mirrored pairs, leaving 13 * 12 / 2 = 78.
            if (&a >= &b) continue;
            ResourceSpan x = FindResource(kResourceWave, a.name),
                         y = FindResource(kResourceWave, b.name);
            // The sizes are compared first, which keeps memcmp within both resources. The 58
            // header bytes are left out, as they are alike for sounds of equal length.
            bool same = x.size == y.size && std::memcmp(x.data + 58, y.data + 58, x.size - 58) == 0;
            EXPECT_FALSE(same) << a.name << " and " << b.name;
        }
}

TEST_F(BuiltinSounds, WaveTableHoldsOneHundredDistinctNormalisedCyclesWithoutOffset) {
    ResourceSpan r = FindResource(kResourceWave, "WAVE100");
    ASSERT_NE(r.data, nullptr);
    ASSERT_EQ(r.size, 25600u);
    // Unlike the sounds, the table has no header and its samples are signed, resting at 0: 100
    // cycles of 256 bytes make the 25600.
    const auto* table = reinterpret_cast<const signed char*>(r.data);
    for (int w = 0; w < 100; ++w) {
        SCOPED_TRACE(w);
        const signed char* cycle = table + 256 * w;
        int sum = 0, peak = 0;
        for (int i = 0; i < 256; ++i) {
            sum += cycle[i];
            peak = std::max(peak, std::abs(static_cast<int>(cycle[i])));
        }
        EXPECT_EQ(peak, synth::WaveformPeak) << "every waveform at the same level";
        EXPECT_LE(std::abs(sum), 128) << "mean more than half a step off zero";
        // Comparing only with earlier cycles covers each pair once.
        for (int v = 0; v < w; ++v)
            EXPECT_NE(std::memcmp(cycle, table + 256 * v, 256), 0) << "same as " << v;
    }
}

// What one track should hold. events counts all its events, keyless those among them with key 255,
// and the key range covers the rest: track 0 has 86 events, 15 of them keyless, so 71 have keys
// from 35 to 59.
struct TrackCase {
    uint16_t frequency;
    uint8_t wave;
    int events, lowKey, highKey, keyless;
};

// Tracks 0-15 of the song; a track without events lists no keys.
const TrackCase Tracks[16] = {
    {1000, 47, 86, 35, 59, 15},  {1000, 47, 94, 35, 56, 25}, {1000, 92, 130, 15, 32, 0},
    {1000, 99, 175, 15, 44, 47}, {800, 92, 130, 3, 20, 0},   {900, 92, 0, 0, 0, 0},
    {1000, 0, 0, 0, 0, 0},       {1000, 0, 0, 0, 0, 0},      {1000, 1, 134, 22, 22, 0},
    {1000, 2, 112, 24, 24, 0},   {1000, 6, 96, 31, 31, 0},   {1000, 5, 0, 0, 0, 0},
    {1000, 5, 0, 0, 0, 0},       {1000, 5, 0, 0, 0, 0},      {1000, 5, 0, 0, 0, 0},
    {1000, 5, 0, 0, 0, 0},
};

class BuiltinSong : public BuiltinSounds {
  protected:
    // The override replaces the base SetUp, so it is called explicitly, and first, to have the
    // resource table in place before the song is set up. A fatal failure here skips the test body,
    // but TearDown still runs.
    void SetUp() override {
        BuiltinSounds::SetUp();
        ASSERT_EQ(InitSongInfo(), 1);
    }
    void TearDown() override { FreeEventPools(); }
};

TEST_F(BuiltinSong, HeaderAndTracksHaveTheirValues) {
    ResourceSpan r = FindResource(kResourceSong, "TOBBLE");
    ASSERT_NE(r.data, nullptr);
    // The size fits the counts in Tracks: 18 bytes, then 16 track records of 6, make 114, and the
    // 957 events take the other 7656 bytes at 8 each.
    ASSERT_EQ(r.size, 7770u);
    EXPECT_EQ(std::memcmp(r.data, "Tuk-02", 6), 0);
    ASSERT_EQ(ParseSong(r.data, r.size), 1);
    EXPECT_EQ(songInfo.clickMs, 100);
    EXPECT_EQ(songInfo.beatsPerMeasure, 4);
    EXPECT_EQ(songInfo.clicksPerBeat, 3);
    EXPECT_EQ(songInfo.repeatStart, 24);
    EXPECT_EQ(songInfo.repeatEnd, 408);
    for (int t = 0; t < 16; ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        const TrackInfo& track = songInfo.tracks[t];
        const TrackCase& want = Tracks[t];
        EXPECT_EQ(track.frequency, want.frequency);
        EXPECT_EQ(track.wave, want.wave);
        EXPECT_EQ(track.oneShot, 0);
        // Checks the count stored in the track's record; the walk below checks that the parsed
        // list has as many events.
        EXPECT_EQ(U16(r.data + 18 + 6 * t + 4), want.events);
        // Starting last at -1 lets an event at click 0 pass, while the strict comparison below
        // allows no two events of a track on one click.
        int count = 0, keyless = 0, low = 255, high = -1, last = -1;
        for (const NoteEvent* e = track.first; e; e = e->next, ++count) {
            if (count == 0) {
                // A volume of 255 means no change, so a first event carrying it would leave the
                // track silent.
                EXPECT_NE(e->volume, 255) << "the first event leaves the volume at 0";
            }
            EXPECT_GT(e->position, last);
            EXPECT_LT(e->position, 408);
            last = e->position;
            EXPECT_GE(e->length, 1);
            EXPECT_LE(e->length, 15);
            EXPECT_TRUE(e->pan == 255 || (e->pan >= 1 && e->pan <= 9))
                << int(e->pan) << " at click " << e->position;
            EXPECT_TRUE(e->volume == 255 || (e->volume >= 24 && e->volume <= 200))
                << int(e->volume) << " at click " << e->position;
            // Keyless events have passed the checks above and are still counted by the loop
            // header, but must stay out of the key range, where 255 would become the highest key.
            if (e->key == 255) {
                ++keyless;
                continue;
            }
            low = std::min<int>(low, e->key);
            high = std::max<int>(high, e->key);
        }
        EXPECT_EQ(count, want.events);
        EXPECT_EQ(keyless, want.keyless);
        // Without events low and high keep their starting values 255 and -1, which can't match the
        // zeros in the table.
        if (want.events > 0) {
            EXPECT_EQ(low, want.lowKey);
            EXPECT_EQ(high, want.highKey);
        }
    }
}
}  // namespace
