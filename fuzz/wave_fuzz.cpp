// Outside bytes through both WAVE readers and, when they load, into the mixer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sound/mixer.h"
#include "sound/wave_file.h"

namespace {
// A wave passes when its samples lie within the input bytes; an empty one may start right at the
// end.
void CheckInside(const WaveData& wave, const uint8_t* data, size_t size) {
    // The start is checked first, so the difference below cannot be negative and turn into a huge
    // size_t.
    if (wave.samples < data || wave.samples > data + size ||
        wave.sampleBytes > static_cast<size_t>(data + size - wave.samples))
        std::abort();
}

void Play(const WaveData& wave) {
    SoundBuffer buffer = CreateSoundBuffer(wave.format, wave.samples, wave.sampleBytes);
    if (buffer == NoSoundBuffer) return;
    SetSoundBufferFrequency(buffer, 100000);
    PlaySoundBuffer(buffer, true);
    float out[2 * 64];
    MixFrames(out, 64);
    // Inputs share one process and one mixer, so a buffer kept here would still be there for the
    // next input.
    ReleaseSoundBuffer(buffer);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (InitMixer(48000), true);
    (void)ready;
    WaveData wave;
    if (ReadWave(data, size, &wave)) {
        CheckInside(wave, data, size);
        Play(wave);
    }
    if (ReadFixedLayoutWave(data, size, &wave)) {
        CheckInside(wave, data, size);
        Play(wave);
    }
    return 0;
}
