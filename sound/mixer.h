#pragma once
// Our mixer: a fixed pool of sound buffers summed into stereo float output.
//
// Every buffer operation is safe from any thread and from inside the click
// (it takes the mixer's one lock briefly; the click already runs under it).
// MixFrames is the whole mixing core: the audio callback calls it, and tests
// and tools call it directly to render into their own arrays.
#include <cstddef>
#include <cstdint>

#include "sound/mixer_pool.h"

struct PcmFormat {
    int channels;       // 1 or 2
    int bitsPerSample;  // 8 (unsigned) or 16 (signed)
    int samplesPerSecond;
};

using SoundBuffer = int32_t;  // index into the pool; -1 is none
inline constexpr SoundBuffer NoSoundBuffer = -1;

// Sets the output rate (1000 to 1000000 frames a second) and empties the
// pool; the device calls it when it opens.
void InitMixer(int outputRate);
int MixerRate();
// Changes the output rate keeping every buffer and its place (a device opened
// again may be granted another rate): steps are worked out anew and the click
// counts its period from here.
void ChangeMixerRate(int outputRate);
// Output frames mixed since InitMixer; inside the click, the frame it runs at.
uint64_t MixerFrameCount();

// A buffer holding a copy of the given bytes; NoSoundBuffer when the pool is
// full or the format or size is unusable. Allocates: load time only.
SoundBuffer CreateSoundBuffer(const PcmFormat& format, const void* bytes, size_t size);
void ReleaseSoundBuffer(SoundBuffer buffer);

// Plays from the current position without rewinding. Playing once a looping
// buffer that is playing lets it finish its pass and stop.
void PlaySoundBuffer(SoundBuffer buffer, bool looping);
void StopSoundBuffer(SoundBuffer buffer);                         // the position stays
void SetSoundBufferPosition(SoundBuffer buffer, uint32_t frame);  // ignored past the end
void SetSoundBufferFrequency(SoundBuffer buffer, uint32_t samplesPerSecond);
// The buffer steps by samplesPerSecond / output rate frames per output frame;
// 0 means the buffer's own rate. Volume 0 is full, negative quieter, down to
// -10000; pan from -10000 (left) to 10000 (right) attenuates the other side.
// Values outside are clamped.
void SetSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsDb);
void SetSoundBufferPan(SoundBuffer buffer, int32_t hundredthsDb);

// Who a buffer sounds for (sound/mixer_pool.h). A group the player has
// switched off goes on playing unheard, every position moving on as ever, so
// switched on again it is in time. Buffers are effects until told otherwise;
// the switches outlast InitMixer, as the player's choice outlasts a reopened
// device.
void SetSoundBufferGroup(SoundBuffer buffer, SoundGroup group);
void SetSoundGroupHeard(SoundGroup group, bool heard);
bool IsSoundGroupHeard(SoundGroup group);
// The group's volume in hundredths of a decibel, added to each of its
// buffers' own when their gains are worked out (never while mixing): 0 is
// full, -10000 silent, clamped to that range. It outlasts InitMixer too.
void SetSoundGroupVolume(SoundGroup group, int32_t hundredthsDb);
int32_t SoundGroupVolume(SoundGroup group);

struct SoundBufferStatus {
    bool playing;
    bool looping;
    uint32_t frame;  // current play position in frames
};
SoundBufferStatus GetSoundBufferStatus(SoundBuffer buffer);

// Renders frames of interleaved stereo float into out (2 * frames floats),
// running the click at its exact output frames. No allocation, no locking
// beyond the mixer's own lock.
void MixFrames(float* out, int frames);

// Holds the mixer's lock for a scope, so that several buffer operations take
// effect between the same two output frames. Recursive: the operations inside
// take it again.
void LockMixer();
void UnlockMixer();
struct MixerLockGuard {
    MixerLockGuard() { LockMixer(); }
    ~MixerLockGuard() { UnlockMixer(); }
    MixerLockGuard(const MixerLockGuard&) = delete;
    MixerLockGuard& operator=(const MixerLockGuard&) = delete;
};

// The music clock: every periodMs milliseconds of output the mixer stops at
// that exact frame, runs click() under its lock, and mixes on. The first click
// comes periodMs after arming. DisarmClick returns only when no click is
// running and none will start.
void ArmClick(uint32_t periodMs, void (*click)());
void DisarmClick();
