/*
 * Checks that the mixer calls its click function on the exact output frame and that changes made
 * there are heard from that frame. The tests arm a click and render blocks, and the callbacks
 * record MixerFrameCount in a static vector, as they take no arguments. InitMixer restarts the
 * frame count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound/mixer.h"
#include "testing/signal_measure.h"

using namespace sound_test;

namespace {
class MixerClickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitMixer(48000);
        clickFrames.clear();
        // Room for more clicks than a test records, so push_back doesn't allocate inside the
        // mixer's callback; clear keeps the capacity.
        clickFrames.reserve(20000);
    }
    void TearDown() override { InitMixer(48000); }

  public:
    static std::vector<uint64_t> clickFrames;
};
std::vector<uint64_t> MixerClickTest::clickFrames;

void CountingClick() {
    MixerClickTest::clickFrames.push_back(MixerFrameCount());
}

TEST_F(MixerClickTest, ClicksFallOnExactFramesWithoutDrift) {
    struct Case {
        int rate;
        uint32_t periodMs;
    } cases[] = {{44100, 13}, {48000, 13}, {44100, 100}, {48000, 7}};
    // A 512-frame block can hold two clicks of the 336-frame period.
    const int blocks[] = {1, 511, 333, 64, 7, 512, 250};
    for (const Case& c : cases) {
        InitMixer(c.rate);
        clickFrames.clear();
        std::vector<float> out(2 * 512);
        MixFrames(out.data(), 100);  // arming later than frame 0
        ArmClick(c.periodMs, CountingClick);
        const uint64_t armedAt = 100;
        for (int i = 0; clickFrames.size() < 10000; ++i) MixFrames(out.data(), blocks[i % 7]);
        DisarmClick();
        // Dividing last keeps the fraction: 13 ms at 44100 is 573.3 frames, giving 673, 1246, and
        // so on. Rounding each period to 573 would be 3000 frames early after 10000 clicks.
        for (uint64_t k = 1; k <= clickFrames.size(); ++k)
            ASSERT_EQ(clickFrames[k - 1], armedAt + k * c.periodMs * c.rate / 1000)
                << "click " << k << " of " << c.periodMs << " ms at " << c.rate;
    }
}

SoundBuffer level = NoSoundBuffer;
void StartLevel() {
    PlaySoundBuffer(level, true);
}

TEST_F(MixerClickTest, ClickChangesTakeEffectFromItsOwnFrame) {
    std::vector<unsigned char> bytes(64, 128 + 32);
    level = CreateSoundBuffer({1, 8, 48000}, bytes.data(), bytes.size());
    ArmClick(10, StartLevel);  // 480 frames
    std::vector<float> out = Render(1000);
    DisarmClick();
    EXPECT_EQ(out[2 * 479], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 480], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 999 + 1], 0.25f);
}

void DisarmingClick() {
    MixerClickTest::clickFrames.push_back(MixerFrameCount());
    DisarmClick();
}

TEST_F(MixerClickTest, ClickCanDisarmItselfAndArmingAgainRestartsThePeriod) {
    ArmClick(1, DisarmingClick);
    Render(500);
    ASSERT_EQ(clickFrames.size(), 1u);
    EXPECT_EQ(clickFrames[0], 48u);
    ArmClick(2, CountingClick);
    Render(200);
    DisarmClick();
    // The second arming happens at frame 500 with a period of 96 frames; the next click, at 788,
    // lies beyond the 700 rendered.
    EXPECT_EQ(clickFrames, (std::vector<uint64_t>{48, 596, 692}));
    ArmClick(0, CountingClick);  // no period: nothing armed
    Render(1000);
    EXPECT_EQ(clickFrames.size(), 3u);
}

}  // namespace
