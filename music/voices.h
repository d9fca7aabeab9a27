#pragma once
// The sounding side of the music: the wave table, eight melody voices and
// eight drum voices, each made of mixer buffers.
#include <cstdint>

#include "sound/mixer.h"

struct SoundDevice;

inline constexpr int WaveCount = 100;
inline constexpr int WaveLength = 256;
inline constexpr int OctaveCount = 8;
inline constexpr int MelodyVoiceCount = 8;
inline constexpr int DrumVoiceCount = 8;
inline constexpr int DrumSampleCount = 12;
inline constexpr int KeyCount = 96;      // octaves 0-7 of twelve semitones
inline constexpr int PanStepCount = 13;  // 0 leftmost, 6 centre, 12 rightmost
inline constexpr uint8_t NoKey = 255;

extern int8_t WaveTable[WaveCount * WaveLength];

struct OctaveRow {
    int16_t cycleSamples;    // buffer samples per waveform cycle
    int16_t rateMultiplier;  // enters the playback rate
    int16_t oneShotCycles;   // cycles a one-shot buffer holds
};
extern const OctaveRow OctaveTable[OctaveCount];
extern const int16_t NoteFrequencyTable[12];
extern const int16_t PanTable[PanStepCount];
extern const char* const DrumSampleNames[DrumSampleCount];
// The drum sample every voice asks for at start-up; no such resource exists,
// so drums stay silent until a song is loaded.
inline constexpr const char* DefaultDrumSampleName = "Tuk\\Bass01";

// Melody samples: mono 8-bit unsigned; each note sets its own rate.
inline constexpr PcmFormat MelodySampleFormat{1, 8, 22050};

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

// The device the voices play on; while it is none every voice operation
// returns at once (0 where there is a result).
void SetVoiceDevice(SoundDevice* device);
bool VoicesEnabled();
// Load-time values: no buffers (forgotten, not released: the mixer's pool is
// emptied whenever a device opens), soundingKey 255, alternate 0.
void InitVoices();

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
