// Feeds outside bytes to the drum voice loader as a drum sample resource, then
// plays what was loaded.
#include <cstddef>
#include <cstdint>

#include "fuzz/music_fuzz.h"
#include "music/voices.h"
#include "sound/mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = StartMusicFuzz(ResourceWave, "WAVE_BASS02");
    if (!ready) return 0;
    SetMusicFuzzInput(data, size);
    if (LoadDrumVoice("WAVE_Bass02", 0)) {
        SetDrumVolume(0, size % 255);
        SetDrumPan(0, static_cast<int>(size % 13));
        PlayDrum(static_cast<int>(size % 96), 0);
        float out[2 * 256];
        MixFrames(out, 256);
    }
    ReleaseDrumVoice(0);
    return 0;
}
