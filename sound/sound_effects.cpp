#include "sound/sound_effects.h"

#include <algorithm>
#include <array>

#include "platform/resources.h"
#include "sound/audio_device.h"
#include "sound/wave_file.h"

// Either the SDL output or the offline device that mixes only on request.
struct SoundDevice {
    bool offline;
};

namespace {
constexpr std::array<SoundBuffer, SoundCount> EmptyTable() {
    std::array<SoundBuffer, SoundCount> table{};
    table.fill(NoSoundBuffer);
    return table;
}

struct SoundEffects {
    SoundDevice* device = nullptr;
};
SoundEffects effects;
SoundDevice outputDevice{false};
SoundDevice offlineDevice{true};

bool InTable(SoundId id) {
    return id >= 0 && id < SoundCount;
}

// The slot's buffer when there is a device, else NoSoundBuffer.
SoundBuffer Slot(SoundId id) {
    if (!effects.device || !InTable(id)) return NoSoundBuffer;
    return SoundTable[id];
}

void EmptySlot(SoundId id) {
    ReleaseSoundBuffer(SoundTable[id]);
    SoundTable[id] = NoSoundBuffer;
}
}  // namespace

std::array<SoundBuffer, SoundCount> SoundTable = EmptyTable();

int InitSound(WindowHandle) {
    ReleaseSound();
    if (!OpenAudioDevice()) return 0;
    effects.device = &outputDevice;
    SoundTable = EmptyTable();  // the device's mixer starts with an empty pool
    return 1;
}

SoundDevice* OpenOfflineSoundDevice(int outputRate) {
    ReleaseSound();
    InitMixer(outputRate);
    effects.device = &offlineDevice;
    SoundTable = EmptyTable();
    return effects.device;
}

SoundDevice* GetSoundDevice() {
    return effects.device;
}

int LoadSound(const char* name, SoundId id) {
    if (!effects.device) return 1;
    if (!InTable(id)) return 0;
    EmptySlot(id);  // a reload replaces the sound instead of leaking its buffer
    ResourceSpan resource = FindResource(ResourceWave, name);
    if (!resource.data || resource.size == 0) return 0;
    WaveData wave;
    if (!ReadWave(resource.data, resource.size, &wave)) return 0;
    SoundTable[id] = CreateSoundBuffer(wave.format, wave.samples, wave.sampleBytes);
    return SoundTable[id] != NoSoundBuffer ? 1 : 0;
}

// One voice per sound: a sound still playing is cut and starts again. The
// three steps go under one hold of the lock so that no block falls between.
void PlaySound(SoundId id) {
    SoundBuffer buffer = Slot(id);
    if (buffer == NoSoundBuffer) return;
    MixerLockGuard hold;
    StopSoundBuffer(buffer);
    SetSoundBufferPosition(buffer, 0);
    PlaySoundBuffer(buffer, false);
}

void SetSoundPan(SoundId id, int x) {
    SoundBuffer buffer = Slot(id);
    if (buffer == NoSoundBuffer) return;
    // Unclamped on the way; the mixer limits a pan to its own range.
    const int64_t pan = (static_cast<int64_t>(x) - 256) * 10;
    SetSoundBufferPan(buffer, static_cast<int32_t>(std::clamp<int64_t>(pan, INT32_MIN, INT32_MAX)));
}

void ReleaseSound() {
    if (!effects.device) return;
    for (SoundId id = 0; id < SoundCount; ++id) EmptySlot(id);
    if (!effects.device->offline) CloseAudioDevice();
    effects.device = nullptr;
}

void SetSoundEffectsHeard(bool heard) {
    SetSoundGroupHeard(SoundGroupEffects, heard);
}

bool AreSoundEffectsHeard() {
    return IsSoundGroupHeard(SoundGroupEffects);
}
