/*
 * Feeds short known signals through the mixer and checks the rendered samples, the buffer status,
 * or the level and pitch measured from the output. A test creates a buffer, sets its frequency,
 * volume, pan or group, starts it and then renders interleaved stereo, where sample 2 * n is the
 * left side of frame n. The ramp shows which source frame is being heard, the constant level shows
 * gain and summing, and sine cycles show pitch. The mixer is global state, so the fixture resets
 * it around each test, and tests that loop over cases call InitMixer again to drop the voices of
 * the case before.
 */
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/volume_levels.h"
#include "testing/signal_measure.h"

using namespace sound_test;

namespace {
constexpr int Rate = 48000;

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override { InitMixer(Rate); }
    void TearDown() override {
        InitMixer(Rate);
        // The player's switches outlast the mixer: put them back for the next test.
        SetSoundGroupHeard(SoundGroupEffects, true);
        SetSoundGroupHeard(SoundGroupMusic, true);
        SetSoundGroupVolume(SoundGroupEffects, 0);
        SetSoundGroupVolume(SoundGroupMusic, 0);
    }
};

// Eight 16-bit mono frames (k + 1) / 32: every frame is told apart.
SoundBuffer MakeRamp(int rate = Rate) {
    std::vector<unsigned char> bytes;
    for (int k = 0; k < 8; ++k) {
        // As a 16-bit sample, 1024 * (k + 1) over 32768 is (k + 1) / 32, which RampValue returns.
        // The bytes go in low first.
        int s = 1024 * (k + 1);
        bytes.push_back(static_cast<unsigned char>(s & 0xff));
        bytes.push_back(static_cast<unsigned char>(s >> 8));
    }
    return CreateSoundBuffer({1, 16, rate}, bytes.data(), bytes.size());
}
float RampValue(int k) {
    return (k + 1) / 32.0f;
}

// A constant 8-bit mono level of frames frames.
SoundBuffer MakeLevel(int level, int frames) {
    // Unsigned 8-bit silence is 128, so level must stay within -128 to 127 and is heard as level /
    // 128: 64 gives 0.5.
    std::vector<unsigned char> bytes(frames, static_cast<unsigned char>(128 + level));
    return CreateSoundBuffer({1, 8, Rate}, bytes.data(), bytes.size());
}

// 8-bit samples map as (byte - 128) / 128 and 16-bit ones as value / 32768, so -1 is reached but
// +1 is not. Mono frames appear on both sides: the bytes 0x00, 0x40 are 16384 and give 0.5 left
// and right.
TEST_F(MixerTest, SampleFormatsMapToFloat) {
    struct Case {
        PcmFormat format;
        std::vector<unsigned char> bytes;
        std::vector<float> stereo;  // the first frames rendered, left and right
    } cases[] = {
        {{1, 8, Rate}, {0, 128, 255, 64}, {-1, -1, 0, 0, 127 / 128.f, 127 / 128.f, -0.5f, -0.5f}},
        {{1, 16, Rate},
         {0x00, 0x80, 0, 0, 0xff, 0x7f, 0x00, 0x40},
         {-1, -1, 0, 0, 32767 / 32768.f, 32767 / 32768.f, 0.5f, 0.5f}},
        {{2, 8, Rate}, {0, 255, 192, 64}, {-1, 127 / 128.f, 0.5f, -0.5f}},
        {{2, 16, Rate},
         {0x00, 0xc0, 0x00, 0x20, 0x00, 0x80, 0xff, 0x7f},
         {-0.5f, 0.25f, -1, 32767 / 32768.f}},
    };
    for (const Case& c : cases) {
        InitMixer(Rate);
        SoundBuffer b = CreateSoundBuffer(c.format, c.bytes.data(), c.bytes.size());
        ASSERT_NE(b, NoSoundBuffer);
        PlaySoundBuffer(b, false);
        std::vector<float> out = Render(static_cast<int>(c.stereo.size() / 2));
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], c.stereo[i])
                << c.format.channels << "ch " << c.format.bitsPerSample << " bits, sample " << i;
    }
}

// In order: too many channels, none, an unsupported sample width, a zero rate, no data, and 3
// bytes where one stereo 16-bit frame needs 4. A null data pointer is refused too.
TEST_F(MixerTest, UnusableBuffersAreRefused) {
    unsigned char bytes[8] = {};
    struct Case {
        PcmFormat format;
        size_t size;
    } cases[] = {{{3, 8, Rate}, 8}, {{0, 8, Rate}, 8}, {{1, 24, Rate}, 8},
                 {{1, 8, 0}, 8},    {{1, 8, Rate}, 0}, {{2, 16, Rate}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CreateSoundBuffer(c.format, bytes, c.size), NoSoundBuffer)
            << c.format.channels << " " << c.format.bitsPerSample << " " << c.size;
    EXPECT_EQ(CreateSoundBuffer({1, 8, Rate}, nullptr, 8), NoSoundBuffer);
}

TEST_F(MixerTest, PoolHoldsSoundBufferCountAndReusesReleasedSlots) {
    unsigned char bytes[4] = {128, 128, 128, 128};
    std::vector<SoundBuffer> made;
    for (int i = 0; i < SoundBufferCount; ++i) {
        made.push_back(CreateSoundBuffer({1, 8, Rate}, bytes, 4));
        ASSERT_NE(made.back(), NoSoundBuffer) << i;
    }
    EXPECT_EQ(CreateSoundBuffer({1, 8, Rate}, bytes, 4), NoSoundBuffer);
    ReleaseSoundBuffer(made[17]);
    // With the pool full, the slot just released is the only free one, so the new buffer must get
    // the same handle.
    EXPECT_EQ(CreateSoundBuffer({1, 8, Rate}, bytes, 4), made[17]);
}

TEST_F(MixerTest, ReleasedBufferIsSilentAndIgnoresOperations) {
    SoundBuffer b = MakeLevel(64, 1000);
    PlaySoundBuffer(b, true);
    ReleaseSoundBuffer(b);
    // Nothing has taken the slot since the release, so operations on the old handle must do
    // nothing. After reuse the same handle would reach the new buffer.
    PlaySoundBuffer(b, true);
    SetSoundBufferVolume(b, 0);
    std::vector<float> out = Render(64);
    for (float x : out) EXPECT_EQ(x, 0.0f);
    SoundBufferStatus status = GetSoundBufferStatus(b);
    EXPECT_FALSE(status.playing);
    // Handles that name no slot must give a status that is not playing.
    EXPECT_EQ(GetSoundBufferStatus(SoundBufferCount).playing, false);
    EXPECT_EQ(GetSoundBufferStatus(NoSoundBuffer).playing, false);
}

// Expected output of the ramp at position p (in frames) by linear
// interpolation, the neighbour of the last frame being the first.
float LoopedRampAt(double p) {
    // For p = 7.5 the frame is 7 and t is 0.5, so the result lies halfway from 8/32 back to 1/32:
    // 0.140625.
    double wrapped = std::fmod(p, 8.0);
    int i = static_cast<int>(wrapped);
    double t = wrapped - i;
    return static_cast<float>(RampValue(i) + (RampValue((i + 1) % 8) - RampValue(i)) * t);
}

TEST_F(MixerTest, LoopInterpolatesAcrossTheWrapAndKeepsItsPhase) {
    // Steps below one frame, above one, and longer than the whole buffer.
    for (double step : {0.5, 0.75, 1.25, 3.0, 8.5, 19.125}) {
        InitMixer(Rate);
        SoundBuffer b = MakeRamp();
        // The mixer's step is the buffer's frequency over the output rate. These steps times 48000
        // are whole numbers, so the cast loses nothing.
        SetSoundBufferFrequency(b, static_cast<uint32_t>(step * Rate));
        PlaySoundBuffer(b, true);
        // Odd block sizes: the phase must carry across blocks as across wraps.
        std::vector<float> out;
        for (int block : {7, 1, 30, 13}) {
            std::vector<float> part = Render(block);
            out.insert(out.end(), part.begin(), part.end());
        }
        for (size_t n = 0; n < out.size() / 2; ++n) {
            // The expected position comes from n * step each time, so an error that builds up over
            // wraps or blocks would show. With step 8.5, frame 1 reads position 0.5 after passing
            // the whole buffer once.
            ASSERT_NEAR(out[2 * n], LoopedRampAt(n * step), 1e-6)
                << "step " << step << " frame " << n;
            ASSERT_EQ(out[2 * n], out[2 * n + 1]);
        }
    }
}

// At half rate the 8 frames last 16 output frames. Frame 15 reads position 7.5, where a one-shot
// interpolates towards silence, giving 0.125, and not towards the first frame as a loop does.
TEST_F(MixerTest, OneShotFadesToSilenceAfterItsLastFrameAndRewinds) {
    SoundBuffer b = MakeRamp();
    SetSoundBufferFrequency(b, Rate / 2);
    PlaySoundBuffer(b, false);
    std::vector<float> out = Render(20);
    for (int n = 0; n < 15; ++n) EXPECT_NEAR(out[2 * n], LoopedRampAt(n * 0.5), 1e-6) << n;
    EXPECT_NEAR(out[2 * 15], RampValue(7) / 2, 1e-6);
    for (int n = 16; n < 20; ++n) EXPECT_EQ(out[2 * n], 0.0f) << n;
    SoundBufferStatus status = GetSoundBufferStatus(b);
    EXPECT_FALSE(status.playing);
    EXPECT_EQ(status.frame, 0u);

    // Played again after it ended, it starts from its first frame.
    SetSoundBufferFrequency(b, Rate);
    PlaySoundBuffer(b, false);
    EXPECT_FLOAT_EQ(Render(1)[0], RampValue(0));
}

TEST_F(MixerTest, StopKeepsThePositionAndPlayResumesThere) {
    SoundBuffer b = MakeRamp();
    PlaySoundBuffer(b, true);
    Render(11);  // one pass and three frames
    StopSoundBuffer(b);
    // Eleven frames at step 1 wrap once: 11 - 8 = 3.
    EXPECT_EQ(GetSoundBufferStatus(b).frame, 3u);
    EXPECT_FALSE(GetSoundBufferStatus(b).playing);
    for (float x : Render(5)) EXPECT_EQ(x, 0.0f);
    PlaySoundBuffer(b, false);
    EXPECT_FLOAT_EQ(Render(1)[0], RampValue(3));

    // The position is changed while the buffer plays; rendering frame 6 then leaves it at 7, and
    // the refused position 8 must not alter that.
    SetSoundBufferPosition(b, 6);
    EXPECT_FLOAT_EQ(Render(1)[0], RampValue(6));
    SetSoundBufferPosition(b, 8);  // past the end: ignored
    EXPECT_EQ(GetSoundBufferStatus(b).frame, 7u);
}

TEST_F(MixerTest, PlayingOnceALoopingBufferFinishesThePass) {
    SoundBuffer b = MakeRamp();
    PlaySoundBuffer(b, true);
    Render(8 + 3);
    EXPECT_TRUE(GetSoundBufferStatus(b).looping);
    // Playing a buffer that is already looping only clears the loop flag. The position stays at 3,
    // so frames 3 to 7 are heard before silence, and the ended buffer rewinds to 0.
    PlaySoundBuffer(b, false);
    EXPECT_FALSE(GetSoundBufferStatus(b).looping);
    std::vector<float> out = Render(8);
    for (int n = 0; n < 5; ++n) EXPECT_FLOAT_EQ(out[2 * n], RampValue(3 + n)) << n;
    for (int n = 5; n < 8; ++n) EXPECT_EQ(out[2 * n], 0.0f) << n;
    SoundBufferStatus status = GetSoundBufferStatus(b);
    EXPECT_FALSE(status.playing);
    EXPECT_EQ(status.frame, 0u);
}

TEST_F(MixerTest, SoundStartedBetweenBlocksIsHeardFromTheNextBlocksFirstSample) {
    SoundBuffer b = MakeLevel(32, 1000);
    Render(333);
    PlaySoundBuffer(b, false);
    std::vector<float> out = Render(4);
    // The first sample is already at full level, 32 / 128, so a start brings neither delay nor
    // fade-in.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
}

// The case 96, 96, -96 tells where clipping happens: the plain sum is 0.75, while clipping after
// the second voice would leave 1 - 0.75 = 0.25.
TEST_F(MixerTest, VoicesSumUnscaledAndSaturateOnlyAtTheOutput) {
    struct Case {
        std::vector<int> levels;  // 8-bit offsets from 128
        float expected;
    } cases[] = {{{32, 64}, 0.75f},
                 {{96, 96}, 1.0f},
                 {{-128, -64}, -1.0f},
                 {{96, 96, -96}, 0.75f},
                 {{127, -128}, -1 / 128.f}};
    for (const Case& c : cases) {
        InitMixer(Rate);
        for (int level : c.levels) PlaySoundBuffer(MakeLevel(level, 100), false);
        std::vector<float> out = Render(10);
        EXPECT_FLOAT_EQ(out[0], c.expected);
        EXPECT_FLOAT_EQ(out[19], c.expected);
    }
}

// Level of each side, in dB relative to the same tone at full volume centred.
struct Levels {
    double left;
    double right;
};
// Renders the tone first with the buffer's default volume and pan, then with the given ones.
// Taking the ratio per side cancels the tone's own level, leaving only the attenuation. It resets
// the mixer, so buffers made before the call are gone.
Levels RenderedLevels(int32_t volume, int32_t pan) {
    InitMixer(Rate);
    std::vector<unsigned char> tone = Sine16(480, 10);
    SoundBuffer b = CreateSoundBuffer({1, 16, Rate}, tone.data(), tone.size());
    PlaySoundBuffer(b, true);
    std::vector<float> full = Render(Rate / 10);
    SetSoundBufferVolume(b, volume);
    SetSoundBufferPan(b, pan);
    std::vector<float> out = Render(Rate / 10);
    return {Db(Rms(out, 0) / Rms(full, 0)), Db(Rms(out, 1) / Rms(full, 1))};
}

// Volume lowers both sides; positive pan lowers the left side further and negative pan the right,
// so volume -600 with pan -1000 gives -6 and -16 dB. Volume above 0 counts as 0, and attenuation
// stops at 100 dB.
TEST_F(MixerTest, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan;
        double left, right;
    } cases[] = {
        {0, 0, 0, 0},
        {-440, 0, -4.4, -4.4},
        {-2040, 0, -20.4, -20.4},
        {0, 2000, -20, 0},
        {0, -2000, 0, -20},
        {0, 2560, -25.6, 0},
        {-600, -1000, -6, -16},
        {-8, 300, -3.08, -0.08},
        {500, 0, 0, 0},
        {-20000, 0, -100, -100},
        {0, 20000, -100, 0},
    };
    for (const Case& c : cases) {
        Levels got = RenderedLevels(c.volume, c.pan);
        EXPECT_NEAR(got.left, c.left, 0.1) << c.volume << " " << c.pan;
        EXPECT_NEAR(got.right, c.right, 0.1) << c.volume << " " << c.pan;
    }
}

// The pitch is the set frequency over the cycle length, whatever the output rate: 56320 / 128 =
// 440 Hz. The 22050 given at creation must have no effect once a frequency is set.
TEST_F(MixerTest, SingleCycleLoopsSoundAtTheirPitch) {
    struct Case {
        int cycleFrames;
        uint32_t samplesPerSecond;
        int outputRate;
        double hertz;
    } cases[] = {
        {128, 56320, 48000, 440}, {128, 56320, 44100, 440}, {256, 8384, 48000, 32.75},
        {8, 63232, 48000, 7904},  {8, 63232, 44100, 7904},  {16, 59200, 48000, 3700},
    };
    for (const Case& c : cases) {
        InitMixer(c.outputRate);
        std::vector<unsigned char> cycle = Sine8(c.cycleFrames);
        SoundBuffer b = CreateSoundBuffer({1, 8, 22050}, cycle.data(), cycle.size());
        SetSoundBufferFrequency(b, c.samplesPerSecond);
        PlaySoundBuffer(b, true);
        std::vector<float> second = Render(c.outputRate);
        EXPECT_NEAR(MeasureFrequency(second, 0, c.outputRate), c.hertz, 0.5)
            << c.cycleFrames << " frames at " << c.samplesPerSecond << " into " << c.outputRate;
    }
}

// The cycle of 100 frames at its own 44000 gives 440 Hz; had the earlier 1000 stayed in force, it
// would be 10 Hz.
TEST_F(MixerTest, FrequencyZeroMeansTheBuffersOwnRate) {
    std::vector<unsigned char> cycle = Sine8(100);
    SoundBuffer b = CreateSoundBuffer({1, 8, 44000}, cycle.data(), cycle.size());
    SetSoundBufferFrequency(b, 1000);
    SetSoundBufferFrequency(b, 0);
    PlaySoundBuffer(b, true);
    EXPECT_NEAR(MeasureFrequency(Render(Rate), 0, Rate), 440, 0.5);
}
// A device opened again at another rate: the buffers play on, in tune.
TEST_F(MixerTest, ChangingTheRateKeepsBuffersPlayingAtTheirPitch) {
    std::vector<unsigned char> cycle = Sine8(128);
    SoundBuffer b = CreateSoundBuffer({1, 8, 22050}, cycle.data(), cycle.size());
    SetSoundBufferFrequency(b, 56320);
    PlaySoundBuffer(b, true);
    Render(Rate / 10);
    // Unlike InitMixer this keeps the pool, so the step of a playing buffer has to be worked out
    // again. With the step for 48000 the tone would drop to 440 * 44100 / 48000, about 404 Hz.
    ChangeMixerRate(44100);
    EXPECT_EQ(MixerRate(), 44100);
    EXPECT_TRUE(GetSoundBufferStatus(b).playing);
    EXPECT_NEAR(MeasureFrequency(Render(44100), 0, 44100), 440, 0.5);
}
}  // namespace

namespace {
// The player's switches: a group switched off is silent but moves on exactly
// as if heard; the other group is not touched.
TEST_F(MixerTest, AGroupSwitchedOffMovesOnUnheard) {
    // The effect is never given a group, as a new buffer starts in SoundGroupEffects.
    SoundBuffer effect = MakeRamp();
    SoundBuffer music = MakeLevel(64, 1000);
    SetSoundBufferGroup(music, SoundGroupMusic);
    PlaySoundBuffer(effect, true);
    PlaySoundBuffer(music, false);
    SetSoundGroupHeard(SoundGroupEffects, false);
    EXPECT_FALSE(IsSoundGroupHeard(SoundGroupEffects));
    EXPECT_TRUE(IsSoundGroupHeard(SoundGroupMusic));
    std::vector<float> out = Render(11);
    for (float x : out) EXPECT_FLOAT_EQ(x, 0.5f) << "the music alone";
    // The unheard ramp has still moved 11 frames, wrapping once to frame 3, which is the frame
    // heard when the group is switched on again.
    EXPECT_EQ(GetSoundBufferStatus(effect).frame, 3u) << "the effect went on";
    EXPECT_TRUE(GetSoundBufferStatus(effect).playing);

    SetSoundGroupHeard(SoundGroupEffects, true);
    SetSoundGroupHeard(SoundGroupMusic, false);
    out = Render(1);
    EXPECT_FLOAT_EQ(out[0], RampValue(3)) << "the effect, in time";
    EXPECT_EQ(GetSoundBufferStatus(music).frame, 12u);

    // The switches are the player's: emptying the pool leaves them as they are.
    InitMixer(Rate);
    EXPECT_FALSE(IsSoundGroupHeard(SoundGroupMusic));
    SetSoundGroupHeard(SoundGroupMusic, true);
    // A value that names no group reads as not heard.
    EXPECT_FALSE(IsSoundGroupHeard(static_cast<SoundGroup>(7)));
}
}  // namespace

// The player's levels: each step 3 dB, 10 exactly the buffer's own gain, 0
// silent; the music's level leaves the effects alone, and a buffer made or
// moved into a group later takes the group's level too.
TEST_F(MixerTest, GroupVolumeLevelsScaleOnlyTheirGroup) {
    const SoundBuffer effect = MakeLevel(64, 4800);
    const SoundBuffer music = MakeLevel(64, 4800);
    SetSoundBufferGroup(music, SoundGroupMusic);
    SetSoundBufferVolume(effect, -600);
    // Returns the left sample of frame 50, which is enough because the level is constant. The
    // rewind keeps repeated calls from running off the buffer's end, and the stop keeps this
    // buffer out of the next call's sum.
    auto peak = [](SoundBuffer buffer) {
        SetSoundBufferPosition(buffer, 0);
        PlaySoundBuffer(buffer, false);
        std::vector<float> out(2 * 256, 0.0f);
        MixFrames(out.data(), 256);
        StopSoundBuffer(buffer);
        return out[100];
    };
    const float fullEffect = peak(effect), fullMusic = peak(music);
    EXPECT_FLOAT_EQ(fullMusic, 0.5f);
    for (int level = 0; level <= MaxVolumeLevel; ++level) {
        SetSoundGroupVolume(SoundGroupMusic, VolumeOfLevel(level));
        // Three dB a step is a factor of 10 to the power -0.15, so level 5 gives 0.5 * 10^-0.75,
        // about 0.089. At level 0 the tolerance of 1e-6 demands more than 100 dB of attenuation,
        // which would still leave 5e-6.
        const float expected =
            level == 0 ? 0.0f : 0.5f * static_cast<float>(std::pow(10.0, -0.15 * (10 - level)));
        EXPECT_NEAR(peak(music), expected, 1e-6) << "level " << level;
        // Compared exactly, since a change to the music's level must not touch the effect's gain
        // at all.
        EXPECT_EQ(peak(effect), fullEffect) << "level " << level;
    }
    SetSoundGroupVolume(SoundGroupMusic, 0);
    EXPECT_EQ(peak(music), fullMusic);  // 10 is exactly the level it always had
    SetSoundGroupVolume(SoundGroupEffects, VolumeOfLevel(5));
    // fullEffect already includes the buffer's own -6 dB, so the ratio shows that the group's -15
    // dB is added to it.
    EXPECT_NEAR(20.0 * std::log10(peak(effect) / fullEffect), -15.0, 1e-4);
    const SoundBuffer later = MakeLevel(64, 4800);
    EXPECT_NEAR(20.0 * std::log10(peak(later) / 0.5f), -15.0, 1e-4);
    // The move swaps the effects' -15 dB for the music's level, by then back at 0, so the full
    // level returns exactly.
    SetSoundBufferGroup(later, SoundGroupMusic);
    EXPECT_EQ(peak(later), fullMusic);
}
