/*
 * Loads wave resources into numbered slots, plays them by slot id and checks the samples the mixer
 * renders. The fixture opens an offline device at 48000, the rate of the playable resources, so
 * one source frame gives one output frame and tests can name exact values. Time moves only when a
 * test calls Render, which returns interleaved stereo: frame i has its left sample at 2 * i and
 * its right at 2 * i + 1. A device has to be open before loading, since without one a load reports
 * success and leaves the slot empty.
 */
#include "sound/sound_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/resources.h"
#include "testing/signal_measure.h"
#include "testing/wave_builder.h"

using namespace sound_test;

namespace {
constexpr int Rate = 48000;

// 8-bit silence is 128, so level 32 is stored as 160 and renders as 32 / 128 = 0.25; level 64
// gives 0.5.
std::vector<unsigned char> Level8(int level, int frames) {
    return std::vector<unsigned char>(frames, static_cast<unsigned char>(128 + level));
}
// 16-bit mono (i + 1) * 16 for frame i: each frame tells where the sound is.
std::vector<unsigned char> Ramp16(int frames) {
    // Counting from i + 1 keeps frame 0 apart from silence. 2000 frames reach 32000, still inside
    // 16 bits signed.
    std::vector<unsigned char> b;
    for (int i = 0; i < frames; ++i) Put16(b, static_cast<uint32_t>((i + 1) * 16));
    return b;
}
// The float expected for frame i of the ramp: frame 299 gives 4800 / 32768, about 0.146.
float RampAt(int i) {
    return (i + 1) * 16 / 32768.0f;
}

// The entries point into the vectors above them, so they are filled in the constructor body, once
// those exist. A copy of this struct would still point into the original's vectors.
struct Resources {
    std::vector<unsigned char> tone = Wave({.rate = Rate, .bits = 16}, Sine16(4800, 100));
    std::vector<unsigned char> quarter = Wave({.rate = Rate}, Level8(32, 2000));
    std::vector<unsigned char> half = Wave({.rate = Rate}, Level8(64, 2000));
    std::vector<unsigned char> ramp = Wave({.rate = Rate, .bits = 16}, Ramp16(2000));
    std::vector<unsigned char> broken = Wave({.riff = "riff"}, Level8(0, 10));
    std::vector<ResourceEntry> entries;
    Resources() {
        entries = {{"WAVE", "WAVE_TONE", tone.data(), tone.size()},
                   {"WAVE", "WAVE_QUARTER", quarter.data(), quarter.size()},
                   {"WAVE", "WAVE_HALF", half.data(), half.size()},
                   {"WAVE", "WAVE_RAMP", ramp.data(), ramp.size()},
                   {"WAVE", "WAVE_BROKEN", broken.data(), broken.size()},
                   {"WAVE", "WAVE_EMPTY", tone.data(), 0},
                   {"BITMAP", "BMP_TONE", tone.data(), tone.size()}};
    }
};

class SoundEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(OpenOfflineSoundDevice(Rate), nullptr);
        SetResourceTable({resources.entries.data(), resources.entries.size()});
    }
    void TearDown() override {
        ReleaseSound();
        // Clears the table while resources is still alive; the fixture's members are destroyed
        // only after TearDown.
        SetResourceTable({nullptr, 0});
    }
    Resources resources;
};

TEST_F(SoundEffectsTest, PanFollowsTheScreenPosition) {
    // Each pixel from the centre at 256 is worth 0.1 dB: x = 56 lies 200 to the left and gives 20.
    // The last two lie outside 0 to 512 and show that the pan isn't clamped there.
    struct Case {
        int x;
        double leftOverRightDb;
    } cases[] = {{56, 20}, {256, 0}, {456, -20}, {0, 25.6}, {512, -25.6}, {612, -35.6}, {-44, 30}};
    ASSERT_EQ(LoadSound("WAVE_TONE", 3), 1);
    for (const Case& c : cases) {
        SetSoundPan(3, c.x);
        // The pan stays for later plays: play twice, measure the second.
        PlaySound(3);
        Render(100);
        PlaySound(3);
        std::vector<float> out = Render(4800);
        EXPECT_NEAR(Db(Rms(out, 0) / Rms(out, 1)), c.leftOverRightDb, 0.1) << "x " << c.x;
        // Panning only lowers the far side; the nearer one stays at the RMS of a full-scale sine,
        // 1 / sqrt(2).
        double louder = std::max(Rms(out, 0), Rms(out, 1));
        EXPECT_NEAR(Db(louder / (1 / std::sqrt(2.0))), 0, 0.05) << "x " << c.x;
    }
}

TEST_F(SoundEffectsTest, ReplayingCutsTheSoundAndStartsItAgain) {
    ASSERT_EQ(LoadSound("WAVE_RAMP", 0), 1);
    PlaySound(0);
    std::vector<float> first = Render(300);
    EXPECT_FLOAT_EQ(first[0], RampAt(0));
    EXPECT_FLOAT_EQ(first[2 * 299], RampAt(299));
    PlaySound(0);
    std::vector<float> again = Render(2);
    EXPECT_FLOAT_EQ(again[0], RampAt(0));  // not RampAt(300), nor the two summed
    EXPECT_FLOAT_EQ(again[2], RampAt(1));
}

TEST_F(SoundEffectsTest, DifferentSoundsPlayTogether) {
    ASSERT_EQ(LoadSound("WAVE_QUARTER", 1), 1);
    ASSERT_EQ(LoadSound("WAVE_HALF", 2), 1);
    PlaySound(1);
    // Uses up 500 of the first sound's 2000 frames, so it sounds for 1500 more: the sum is 0.25 +
    // 0.5 until frame 1499, then 0.5 alone.
    Render(500);
    PlaySound(2);
    std::vector<float> out = Render(2000);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 1499 + 1], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 1500], 0.5f);  // the first has ended
    EXPECT_FALSE(GetSoundBufferStatus(SoundTable[1]).playing);
}

TEST_F(SoundEffectsTest, FailedLoadsLeaveTheSlotEmpty) {
    struct Case {
        const char* name;
        SoundId id;
    } cases[] = {{"WAVE_MISSING", 4}, {"WAVE_BROKEN", 4}, {"WAVE_EMPTY", 4}, {"BMP_TONE", 4},
                 {nullptr, 4},        {"WAVE_TONE", -1},  {"WAVE_TONE", 32}};
    for (const Case& c : cases) {
        // The slot is filled before each bad load, so finding it empty proves that the failure
        // cleared it.
        ASSERT_EQ(LoadSound("WAVE_TONE", 4), 1);
        EXPECT_EQ(LoadSound(c.name, c.id), 0) << (c.name ? c.name : "(null)") << " " << c.id;
        // Ids -1 and 32 lie outside the table, so those failures must leave slot 4 as it was.
        EXPECT_EQ(SoundTable[4] == NoSoundBuffer, c.id == 4) << (c.name ? c.name : "(null)");
    }
    EXPECT_EQ(LoadSound("wave_tone", 5), 1);  // names compare without case
}

TEST_F(SoundEffectsTest, ReloadingASlotReleasesItsOldBuffer) {
    // Twice as many loads as there are buffers: if a reload kept the old one, the supply would run
    // out on the way.
    for (int i = 0; i < 2 * SoundBufferCount; ++i) ASSERT_EQ(LoadSound("WAVE_QUARTER", 7), 1) << i;
    PlaySound(7);
    EXPECT_FLOAT_EQ(Render(1)[0], 0.25f);
}

TEST_F(SoundEffectsTest, EmptySlotsAndIdsOutsideTheTableDoNothing) {
    // Slot 31 holds the only loaded sound, so a stray id that reached it would be heard.
    ASSERT_EQ(LoadSound("WAVE_QUARTER", 31), 1);
    for (SoundId id : {-1, 0, 30, 32, 1000}) {
        PlaySound(id);
        SetSoundPan(id, 0);
    }
    for (float x : Render(100)) EXPECT_EQ(x, 0.0f);
}

TEST_F(SoundEffectsTest, ReleaseEmptiesTheTableAndDropsTheDevice) {
    ASSERT_EQ(LoadSound("WAVE_QUARTER", 0), 1);
    // Saved before the release, which resets the slot, so that the stale handle can still be tried
    // below.
    SoundBuffer buffer = SoundTable[0];
    ReleaseSound();
    EXPECT_EQ(GetSoundDevice(), nullptr);
    EXPECT_EQ(SoundTable[0], NoSoundBuffer);
    PlaySoundBuffer(buffer, false);  // the buffer itself is gone
    for (float x : Render(10)) EXPECT_EQ(x, 0.0f);
}

TEST_F(SoundEffectsTest, WithoutADeviceLoadingSucceedsAndNothingSounds) {
    ReleaseSound();
    // With no device even a missing name and an id outside the table count as success, so a game
    // without sound carries on.
    EXPECT_EQ(LoadSound("WAVE_MISSING", 0), 1);
    EXPECT_EQ(LoadSound("WAVE_TONE", 99), 1);
    EXPECT_EQ(LoadSound("WAVE_TONE", 0), 1);
    EXPECT_EQ(SoundTable[0], NoSoundBuffer);
    PlaySound(0);
    SetSoundPan(0, 56);
    for (float x : Render(10)) EXPECT_EQ(x, 0.0f);
    ReleaseSound();
    EXPECT_EQ(GetSoundDevice(), nullptr);
}
}  // namespace
