/*
 * Holds the music's sound tables and voice state, and the device pointer that VoicesEnabled tests.
 * InitVoices works without a device, but LoadWaveTable returns 0 until SetVoiceDevice has been
 * given one, so InitMusic calls them in that order. If the load fails, InitMusic takes the device
 * away again.
 */
#include "music/voices.h"

#include <cstring>

#include "platform/resources.h"

int8_t WaveTable[WaveCount * WaveLength] = {};
MelodyVoice melodyVoices[8] = {};
DrumVoice drumVoices[8] = {};

const OctaveRow OctaveTable[OctaveCount] = {
    {256, 1, 4},  {256, 2, 8},  {128, 4, 12}, {128, 8, 16},
    {64, 16, 20}, {32, 32, 24}, {16, 64, 28}, {8, 128, 32},
};
const int16_t NoteFrequencyTable[12] = {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};
const int16_t PanTable[PanStepCount] = {0,   43,  86,  129, 172, 215, 256,
                                        297, 340, 383, 426, 469, 512};
// Indexed by a drum track's wave number, which BuildVoicesForSong checks against DrumSampleCount
// first.
const char* const DrumSampleNames[DrumSampleCount] = {
    "WAVE_HiClose", "WAVE_Bass02",  "WAVE_Snare01", "WAVE_HiClose", "WAVE_HiClose", "WAVE_HiClose",
    "WAVE_HiOpen",  "WAVE_HiClose", "WAVE_HiClose", "WAVE_HiClose", "WAVE_HiClose", "WAVE_HiClose",
};

namespace {
SoundDevice* voiceDevice = nullptr;
}  // namespace

void SetVoiceDevice(SoundDevice* device) {
    voiceDevice = device;
}

bool VoicesEnabled() {
    return voiceDevice != nullptr;
}

void InitVoices() {
    for (MelodyVoice& voice : melodyVoices) {
        for (auto& pair : voice.buffers) pair[0] = pair[1] = NoSoundBuffer;
        voice.soundingKey = NoKey;
        voice.alternate = 0;
    }
    for (DrumVoice& voice : drumVoices) voice.buffer = NoSoundBuffer;
}

int LoadWaveTable() {
    if (!VoicesEnabled()) return 0;
    ResourceSpan span = FindResource(ResourceWave, "WAVE100");
    // A longer resource is accepted and its first 25600 bytes are used; a shorter one leaves the
    // table unchanged.
    if (span.data == nullptr || span.size < sizeof WaveTable) return 0;
    std::memcpy(WaveTable, span.data, sizeof WaveTable);
    return 1;
}
