// One second of output mixed with 25 buffers sounding, as in a busy moment of
// the game: 16 looping melody buffers at assorted rates and 9 effects.
// Goal: well under 10 ms per second of audio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/mixer.h"

namespace {
constexpr int Rate = 48000;
constexpr int Block = 512;

std::vector<unsigned char> Cycle(int frames) {
    std::vector<unsigned char> bytes(frames);
    for (int i = 0; i < frames; ++i)
        bytes[i] = static_cast<unsigned char>(128 + 100 * std::sin(6.283185 * i / frames));
    return bytes;
}

void SetUpBusyMoment() {
    InitMixer(Rate);
    const int cycleFrames[8] = {256, 256, 128, 128, 64, 32, 16, 8};
    for (int i = 0; i < 16; ++i) {
        std::vector<unsigned char> cycle = Cycle(cycleFrames[i % 8]);
        SoundBuffer b = CreateSoundBuffer({1, 8, 22050}, cycle.data(), cycle.size());
        SetSoundBufferFrequency(b, 8384 + 3500u * static_cast<uint32_t>(i));
        SetSoundBufferVolume(b, -200 * (i % 5));
        SetSoundBufferPan(b, (i % 7 - 3) * 700);
        PlaySoundBuffer(b, true);
    }
    // Effects: 0.8 s of 8-bit mono at 22050, looped so that all nine sound
    // for the whole second.
    std::vector<unsigned char> effect = Cycle(17640);
    for (int i = 0; i < 9; ++i) {
        SoundBuffer b = CreateSoundBuffer({1, 8, 22050}, effect.data(), effect.size());
        SetSoundBufferPan(b, (i - 4) * 500);
        PlaySoundBuffer(b, true);
    }
}

void BM_MixOneSecond(benchmark::State& state) {
    SetUpBusyMoment();
    std::vector<float> out(2 * Block);
    for (auto _ : state) {
        for (int done = 0; done < Rate; done += Block) {
            MixFrames(out.data(), std::min(Block, Rate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetLabel("25 buffers, 48000 frames");
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
