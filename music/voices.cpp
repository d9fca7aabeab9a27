#include "music/voices.h"

// Placeholder until the music module lands.
int8_t WaveTable[WaveCount * WaveLength] = {};
MelodyVoice melodyVoices[8] = {};
DrumVoice drumVoices[8] = {};
int LoadWaveTable() { return 0; }
int BuildMelodyVoice(int, int, int) { return 0; }
void ReleaseMelodyVoice(int) {}
int LoadDrumVoice(const char*, int) { return 0; }
void ReleaseDrumVoice(int) {}
void SetMelodyFrequency(int, int, int) {}
void SetMelodyVolume(int, int) {}
void SetMelodyPan(int, int) {}
void LoopNote(int, bool, int, int) {}
void OneShotNote(int, bool, int, int) {}
void PlayDrum(int, int) {}
void SetDrumVolume(int, int) {}
void SetDrumPan(int, int) {}
