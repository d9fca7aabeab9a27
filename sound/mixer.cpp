#include "sound/mixer.h"

#include <cstring>

// Placeholder until the sound module lands.
void InitMixer(int) {}
int MixerRate() { return 48000; }
SoundBuffer CreateSoundBuffer(const PcmFormat&, const void*, size_t) { return NoSoundBuffer; }
void ReleaseSoundBuffer(SoundBuffer) {}
void PlaySoundBuffer(SoundBuffer, bool) {}
void StopSoundBuffer(SoundBuffer) {}
void SetSoundBufferPosition(SoundBuffer, uint32_t) {}
void SetSoundBufferFrequency(SoundBuffer, uint32_t) {}
void SetSoundBufferVolume(SoundBuffer, int32_t) {}
void SetSoundBufferPan(SoundBuffer, int32_t) {}
SoundBufferStatus GetSoundBufferStatus(SoundBuffer) { return {}; }
void MixFrames(float* out, int frames) { std::memset(out, 0, sizeof(float) * 2 * frames); }
void ArmClick(uint32_t, void (*)()) {}
void DisarmClick() {}
