/*
 * Plays drum samples, one sound buffer per drum, held in the shared drumVoices table.
 * LoadDrumVoice fills a slot from a wave resource, and the play, volume and pan calls then act on
 * that buffer. DrumBuffer is their common gate: disabled voices, a bad index or an empty slot all
 * give NoSoundBuffer, and the call does nothing.
 */
#include "music/voices.h"

#include "platform/resources.h"
#include "sound/wave_file.h"

namespace {
bool ValidDrum(int drum) {
    return drum >= 0 && drum < DrumVoiceCount;
}

SoundBuffer DrumBuffer(int drum) {
    if (!VoicesEnabled() || !ValidDrum(drum)) return NoSoundBuffer;
    return drumVoices[drum].buffer;
}

// The samples must lie wholly inside the resource, whatever size the data
// chunk claims.
bool InsideResource(const WaveData& wave, const ResourceSpan& span) {
    // The pointer range is tested first, so end - samples can't be negative when it is cast to an
    // unsigned size.
    const unsigned char* end = span.data + span.size;
    return wave.samples >= span.data && wave.samples <= end &&
           wave.sampleBytes <= static_cast<size_t>(end - wave.samples);
}
}  // namespace

int LoadDrumVoice(const char* name, int drum) {
    if (!VoicesEnabled() || !ValidDrum(drum)) return 0;
    ResourceSpan span = FindResource(ResourceWave, name);
    if (span.data == nullptr) return 0;
    // A missing resource has already returned and leaves the old sample in place; from here on, a
    // failure leaves the slot empty.
    ReleaseDrumVoice(drum);
    WaveData wave{};
    if (!ReadFixedLayoutWave(span.data, span.size, &wave) || !InsideResource(wave, span)) return 0;
    SoundBuffer buffer = CreateSoundBuffer(wave.format, wave.samples, wave.sampleBytes);
    if (buffer == NoSoundBuffer) return 0;
    SetSoundBufferGroup(buffer, SoundGroupMusic);
    drumVoices[drum].buffer = buffer;
    return 1;
}

void ReleaseDrumVoice(int drum) {
    SoundBuffer buffer = DrumBuffer(drum);
    if (buffer == NoSoundBuffer) return;
    ReleaseSoundBuffer(buffer);
    drumVoices[drum].buffer = NoSoundBuffer;
}

void PlayDrum(int key, int drum) {
    SoundBuffer buffer = DrumBuffer(drum);
    if (buffer == NoSoundBuffer || key < 0 || key >= KeyCount) return;
    // A drum has a single buffer, so a new hit cuts off the one still sounding and starts from the
    // beginning.
    StopSoundBuffer(buffer);
    SetSoundBufferPosition(buffer, 0);
    // The key sets the playback rate: key 0 gives 100, key 10 gives 8100.
    SetSoundBufferFrequency(buffer, static_cast<uint32_t>(key * 800 + 100));
    PlaySoundBuffer(buffer, false);
}

void SetDrumVolume(int drum, int volume) {
    SoundBuffer buffer = DrumBuffer(drum);
    // Volume 255 maps to 0 and volume 0 to -2040.
    if (buffer != NoSoundBuffer) SetSoundBufferVolume(buffer, volume * 8 - 2040);
}

void SetDrumPan(int drum, int pan) {
    SoundBuffer buffer = DrumBuffer(drum);
    // A table entry of 256 maps to 0, smaller ones to negative values and larger ones to positive.
    if (buffer != NoSoundBuffer && pan >= 0 && pan < PanStepCount)
        SetSoundBufferPan(buffer, (PanTable[pan] - 256) * 10);
}
