// The mixer used from several threads at once, as the game and the audio
// callback use it. Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "sound/mixer.h"
#include "testing/signal_measure.h"

using namespace sound_test;

namespace {
// Three threads share the mixer: one mixes blocks of 300 stereo frames, and two run the same
// worker with different seeds. Their findings go into atomics that are asserted only after the
// joins.
TEST(MixerThreadsTest, OperationsFromTwoThreadsWhileAThirdMixes) {
    InitMixer(48000);
    std::vector<unsigned char> cycle = Sine16(64);
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::atomic<bool> saneOutput{true};
    std::thread audio([&] {
        std::vector<float> out(2 * 300);
        while (!stop) {
            MixFrames(out.data(), 300);
            // Written as a negated range so that NaN, which fails both comparisons, is caught too.
            for (float x : out)
                if (!(x >= -1.0f && x <= 1.0f)) saneOutput = false;
            ++blocks;
        }
    });
    // Each worker creates and releases its own four buffers, so no handle is used by both; what
    // they contend for is the mixer itself.
    auto worker = [&](int seed) {
        SoundBuffer mine[4];
        for (SoundBuffer& b : mine)
            b = CreateSoundBuffer({1, 16, 22050}, cycle.data(), cycle.size());
        // Work on until the mixer has run alongside for a while, however the
        // threads are scheduled.
        for (int i = 0; i < 3000 || blocks < 50; ++i) {
            SoundBuffer b = mine[(i + seed) % 4];
            // Adding 7 modulo 8 steps down through all eight operations: seed 1 runs 1, 0, 7, 6
            // and so on, while seed 2 starts at 2.
            switch ((i * 7 + seed) % 8) {
                case 0:
                    PlaySoundBuffer(b, true);
                    break;
                case 1:
                    PlaySoundBuffer(b, false);
                    break;
                case 2:
                    StopSoundBuffer(b);
                    break;
                case 3:
                    SetSoundBufferPosition(b, static_cast<uint32_t>(i % 64));
                    break;
                case 4:
                    // Climbs far beyond the output rate: i = 1005 asks for 98485.
                    SetSoundBufferFrequency(b, 1000 + 97 * static_cast<uint32_t>(i));
                    break;
                case 5:
                    SetSoundBufferVolume(b, -(i % 3000));
                    break;
                case 6:
                    SetSoundBufferPan(b, (i % 5000) - 2500);
                    break;
                case 7:
                    ReleaseSoundBuffer(b);
                    mine[(i + seed) % 4] =
                        CreateSoundBuffer({1, 16, 22050}, cycle.data(), cycle.size());
                    break;
            }
            // After case 7, b is still the handle just released, so the query covers dead buffers
            // as well as live ones.
            if (GetSoundBufferStatus(b).frame >= 64) saneOutput = false;
        }
        for (SoundBuffer b : mine) ReleaseSoundBuffer(b);
    };
    std::thread first(worker, 1), second(worker, 2);
    first.join();
    second.join();
    // The workers wait for 50 mixed blocks, so the audio thread may stop only after both have
    // joined; stopped earlier, it could leave them looping forever.
    stop = true;
    audio.join();
    EXPECT_TRUE(saneOutput);
    std::vector<float> out = Render(100);
    for (float x : out) EXPECT_EQ(x, 0.0f);  // every buffer released: silence
    InitMixer(48000);
}

// The click takes no arguments, so it reports to the test through these two.
std::atomic<int> clicksStarted{0};
std::atomic<bool> clickRunning{false};
// The sleep stretches each click so that a disarm is likely to arrive in the middle of one.
void SlowClick() {
    clickRunning = true;
    ++clicksStarted;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    clickRunning = false;
}

TEST(MixerThreadsTest, DisarmReturnsOnlyWhenNoClickRunsOrWillStart) {
    InitMixer(48000);
    // The counter outlives the test, so a repeated run in the same process has to start again from
    // zero.
    clicksStarted = 0;
    std::atomic<bool> stop{false};
    ArmClick(1, SlowClick);
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!stop) MixFrames(out.data(), 256);
    });
    while (clicksStarted < 20) std::this_thread::yield();
    DisarmClick();
    EXPECT_FALSE(clickRunning);
    int after = clicksStarted;
    // The audio thread is still mixing during this wait, so a click that slipped past the disarm
    // would raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(clicksStarted, after);
    stop = true;
    audio.join();
    InitMixer(48000);
}
}  // namespace
