#pragma once
// The sounding side of the music: the wave table, eight melody voices and
// eight drum voices, each made of mixer buffers.
#include <cstdint>

#include "sound/mixer.h"

inline constexpr int WaveCount = 100;
inline constexpr int WaveLength = 256;

extern int8_t WaveTable[WaveCount * WaveLength];

struct MelodyVoice {
    SoundBuffer buffers[8][2];
    uint8_t soundingKey;
    uint8_t alternate;
};
struct DrumVoice {
    SoundBuffer buffer;
};
extern MelodyVoice melodyVoices[8];
extern DrumVoice drumVoices[8];

int LoadWaveTable();
int BuildMelodyVoice(int track, int wave, int oneShot);
void ReleaseMelodyVoice(int track);
int LoadDrumVoice(const char* name, int drum);
void ReleaseDrumVoice(int drum);
void SetMelodyFrequency(int semitone, int track, int frequency);
void SetMelodyVolume(int track, int volume);
void SetMelodyPan(int track, int pan);
void LoopNote(int key, bool on, int track, int frequency);
void OneShotNote(int key, bool on, int track, int frequency);
void PlayDrum(int key, int drum);
void SetDrumVolume(int drum, int volume);
void SetDrumPan(int drum, int pan);
