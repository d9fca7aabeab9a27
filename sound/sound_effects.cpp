#include "sound/sound_effects.h"

// Placeholder until the sound module lands.
int InitSound(WindowHandle) { return 0; }
SoundDevice* GetSoundDevice() { return nullptr; }
int LoadSound(const char*, SoundId) { return 1; }
void PlaySound(SoundId) {}
void SetSoundPan(SoundId, int) {}
void ReleaseSound() {}
SoundDevice* OpenOfflineSoundDevice(int) { return nullptr; }
