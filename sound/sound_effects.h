#pragma once
// The program's sound device and the table of 32 sound effects.
#include <array>
#include <cstdint>

#include "platform/window_handle.h"
#include "sound/mixer.h"

using SoundId = int32_t;
inline constexpr int SoundCount = 32;

struct SoundDevice;  // the opened output; none means the game runs silent

// The sound of each slot, NoSoundBuffer when the slot is empty.
extern std::array<SoundBuffer, SoundCount> SoundTable;

int InitSound(WindowHandle window);
SoundDevice* GetSoundDevice();
int LoadSound(const char* name, SoundId id);
void PlaySound(SoundId id);
void SetSoundPan(SoundId id, int x);
void ReleaseSound();
// The player's switch: off, effects still play (and end) but are not heard.
void SetSoundEffectsHeard(bool heard);
bool AreSoundEffectsHeard();

// Without a device every operation does nothing and LoadSound reports success.
// LoadSound releases what the slot held before loading into it.

// For tests and tools: a device that mixes only when MixFrames is called,
// with no audio output behind it.
SoundDevice* OpenOfflineSoundDevice(int outputRate);
