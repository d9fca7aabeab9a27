// Feeds outside bytes to the drum voice loader as a drum sample resource, then
// plays what was loaded.
#include <cstddef>
#include <cstdint>

#include "music/music.h"
#include "music/voices.h"
#include "platform/resources.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"

namespace {
int8_t waves[100 * 256];
ResourceEntry entries[2] = {
    {kResourceWave, "WAVE100", reinterpret_cast<const unsigned char*>(waves), sizeof waves},
    {kResourceWave, "WAVE_BASS02", nullptr, 0},
};

bool SetUp() {
    SetResourceTable({entries, 2});
    return InitMusic(OpenOfflineSoundDevice(22050)) == 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = SetUp();
    if (!ready) return 0;
    entries[1].data = data;
    entries[1].size = size;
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
