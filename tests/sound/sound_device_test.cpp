// The SDL output under the dummy driver (or none at all).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "sound/audio_device.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"
#include "testing/environment.h"

namespace {
// These machines have no audio hardware: the dummy driver stands in, unless
// the caller chose another (the disk driver, say).
class SoundDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { SetEnv("SDL_AUDIODRIVER", "dummy", false); }
    void TearDown() override { ReleaseSound(); }
};

TEST_F(SoundDeviceTest, OpenDeviceDrivesTheMixerFromItsCallback) {
    ASSERT_EQ(InitSound(nullptr), 1);
    EXPECT_NE(GetSoundDevice(), nullptr);
    EXPECT_TRUE(AudioDeviceOpen());
    EXPECT_TRUE(MixerRate() == 48000 || MixerRate() == 44100) << MixerRate();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (MixerFrameCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(MixerFrameCount(), 0u);
    ReleaseSound();
    EXPECT_FALSE(AudioDeviceOpen());
    EXPECT_EQ(GetSoundDevice(), nullptr);
}

TEST_F(SoundDeviceTest, NoDeviceLeavesTheGameSilent) {
    std::string chosen = getenv("SDL_AUDIODRIVER");
    SetEnv("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(InitSound(nullptr), 0);
    SetEnv("SDL_AUDIODRIVER", chosen.c_str());
    EXPECT_EQ(GetSoundDevice(), nullptr);
    EXPECT_FALSE(AudioDeviceOpen());
    EXPECT_EQ(LoadSound("WAVE_NOT_THERE", 0), 1);
    ReleaseSound();
}
}  // namespace
