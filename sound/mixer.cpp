/*
 * Keeps the table of sound buffers and the settings the mixing works from. A buffer handle is an
 * index into that table, looked up again on each call, and a handle that is out of range or
 * released is ignored. Functions that touch the shared state hold the mixer's lock. Volume, pan
 * and group settings are folded into two gains per voice, and frequency and output rate into one
 * step, so a change to any of these must refresh the derived value.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "sound/mixer_state.h"

MixerState mixer;

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

// The service's documented ranges: a volume never amplifies, -10000 is silence.
constexpr int32_t MinVolume = -10000;
constexpr int32_t MaxPan = 10000;
// Keeps frames << PhaseBits and a position plus one step inside 64 bits.
constexpr size_t MaxFrames = size_t{1} << 30;
// With at least 1000 output frames a second a step stays below 2^54, so a
// position plus a step never overflows.
constexpr int MinRate = 1000;
constexpr int MaxRate = 1000000;

// The caller must hold the lock, and the pointer is good only while it is held, since a release or
// InitMixer can empty the slot.
MixerVoice* Find(SoundBuffer buffer) {
    if (buffer < 0 || buffer >= SoundBufferCount) return nullptr;
    MixerVoice& voice = mixer.voices[buffer];
    return voice.inUse ? &voice : nullptr;
}

// The group's volume adds to the buffer's own; at the bottom of the range
// the group is silent.
void UpdateGains(MixerVoice& voice) {
    const int32_t group = mixer.groupVolume[voice.group];
    if (group <= MinVolume) {
        voice.leftGain = voice.rightGain = 0.0f;
        return;
    }
    // Volumes are hundredths of a decibel, so 2000 is a factor of ten. Pan only lowers the far
    // side: with both volumes 0, a pan of 2000 gives left 0.1 and right 1.
    const int32_t volume = voice.volume + group;
    voice.leftGain = static_cast<float>(std::pow(10.0, (volume - std::max(voice.pan, 0)) / 2000.0));
    voice.rightGain =
        static_cast<float>(std::pow(10.0, (volume + std::min(voice.pan, 0)) / 2000.0));
}

bool UsableFormat(const PcmFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSecond > 0;
}

// count is in samples, not frames, so stereo needs twice the frame count. 8-bit input is unsigned
// around 128; 16-bit input is signed, low byte first.
std::vector<float> ConvertSamples(const PcmFormat& format, const unsigned char* bytes,
                                  size_t count) {
    std::vector<float> samples(count);
    if (format.bitsPerSample == 8) {
        for (size_t i = 0; i < count; ++i) samples[i] = (bytes[i] - 128) / 128.0f;
    } else {
        for (size_t i = 0; i < count; ++i) {
            auto s = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            samples[i] = s / 32768.0f;
        }
    }
    return samples;
}
}  // namespace

// Source frames to advance per output frame, in fixed point with PhaseBits fraction bits: 24000 Hz
// played at 48000 gives half of 1 << PhaseBits. rate must not be zero, which the clamp to MinRate
// ensures for mixer.rate.
uint64_t StepFor(uint32_t frequency, int rate) {
    return (static_cast<uint64_t>(frequency) << PhaseBits) / static_cast<uint64_t>(rate);
}

void InitMixer(int outputRate) {
    // Declared before the lock's block so that it outlives the lock. Handles given out earlier no
    // longer name their sounds after this, but group volumes and heard flags are kept.
    MixerVoice emptied[SoundBufferCount]{};
    {
        Lock hold(mixer.lock);
        mixer.rate = std::clamp(outputRate, MinRate, MaxRate);
        for (int i = 0; i < SoundBufferCount; ++i) std::swap(emptied[i], mixer.voices[i]);
        mixer.framesMixed = 0;
        mixer.click = nullptr;
        mixer.clickPeriodMs = 0;
    }
    // The old samples are freed here, outside the lock.
}

void ChangeMixerRate(int outputRate) {
    Lock hold(mixer.lock);
    const int rate = std::clamp(outputRate, MinRate, MaxRate);
    if (rate == mixer.rate) return;
    mixer.rate = rate;
    // Positions count source frames and stay valid at the new rate; only the steps depend on it.
    for (MixerVoice& voice : mixer.voices)
        if (voice.inUse) voice.step = StepFor(voice.frequency, rate);
    // The click schedule is counted in output frames, so it starts afresh from the current frame:
    // a 10 ms period at 48000 puts the next click 480 frames ahead.
    if (mixer.click) {
        mixer.clickArmedAt = mixer.framesMixed;
        mixer.clicksRun = 0;
        mixer.nextClickAt =
            mixer.framesMixed + mixer.clickPeriodMs * static_cast<uint64_t>(rate) / 1000;
    }
}

// The mutex is recursive, so a thread holding it may still call the other functions here, and can
// group several changes into one. The same thread must unlock it once per lock.
void LockMixer() {
    mixer.lock.lock();
}
void UnlockMixer() {
    mixer.lock.unlock();
}

int MixerRate() {
    Lock hold(mixer.lock);
    return mixer.rate;
}

uint64_t MixerFrameCount() {
    Lock hold(mixer.lock);
    return mixer.framesMixed;
}

SoundBuffer CreateSoundBuffer(const PcmFormat& format, const void* bytes, size_t size) {
    if (!UsableFormat(format) || !bytes) return NoSoundBuffer;
    const size_t frameBytes = static_cast<size_t>(format.channels * format.bitsPerSample / 8);
    const size_t frames = size / frameBytes;  // a trailing partial frame is dropped
    if (frames == 0 || frames > MaxFrames) return NoSoundBuffer;
    // The voice is built and its samples converted before the lock is taken, so a long sound does
    // not hold up other users of the mixer. Being declared before the lock, it is also freed after
    // unlocking when no slot is free.
    MixerVoice made{};
    made.inUse = true;
    made.channels = format.channels;
    made.frames = static_cast<uint32_t>(frames);
    try {
        made.samples = ConvertSamples(format, static_cast<const unsigned char*>(bytes),
                                      frames * format.channels);
    } catch (const std::bad_alloc&) {
        return NoSoundBuffer;  // a sound that does not fit in memory stays silent
    }
    made.ownRate = static_cast<uint32_t>(format.samplesPerSecond);
    made.frequency = made.ownRate;

    Lock hold(mixer.lock);
    // This reads the group volume, and the step below reads the output rate, so both wait until
    // the lock is held.
    UpdateGains(made);
    for (int i = 0; i < SoundBufferCount; ++i) {
        if (mixer.voices[i].inUse) continue;
        made.step = StepFor(made.frequency, mixer.rate);
        mixer.voices[i] = std::move(made);
        return i;
    }
    return NoSoundBuffer;
}

void ReleaseSoundBuffer(SoundBuffer buffer) {
    // The old samples move here under the lock and are freed after it is let go. The slot can then
    // be reused, so an old handle may come to name a newer sound.
    MixerVoice released{};
    {
        Lock hold(mixer.lock);
        MixerVoice* voice = Find(buffer);
        if (!voice) return;
        std::swap(released, *voice);
    }
}

// The position is left alone, so a stopped buffer resumes where it was; to start over, set the
// position to 0 as well.
void PlaySoundBuffer(SoundBuffer buffer, bool looping) {
    Lock hold(mixer.lock);
    if (MixerVoice* voice = Find(buffer)) {
        voice->playing = true;
        voice->looping = looping;
    }
}

void StopSoundBuffer(SoundBuffer buffer) {
    Lock hold(mixer.lock);
    if (MixerVoice* voice = Find(buffer)) voice->playing = false;
}

void SetSoundBufferPosition(SoundBuffer buffer, uint32_t frame) {
    Lock hold(mixer.lock);
    MixerVoice* voice = Find(buffer);
    // A frame at or past the end is ignored and the old position kept, so the position set here
    // lies inside the samples.
    if (voice && frame < voice->frames) voice->position = static_cast<uint64_t>(frame) << PhaseBits;
}

void SetSoundBufferFrequency(SoundBuffer buffer, uint32_t samplesPerSecond) {
    Lock hold(mixer.lock);
    if (MixerVoice* voice = Find(buffer)) {
        // Zero brings back the rate the sound was created with.
        voice->frequency = samplesPerSecond ? samplesPerSecond : voice->ownRate;
        voice->step = StepFor(voice->frequency, mixer.rate);
    }
}

void SetSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsDb) {
    Lock hold(mixer.lock);
    if (MixerVoice* voice = Find(buffer)) {
        voice->volume = std::clamp(hundredthsDb, MinVolume, 0);
        UpdateGains(*voice);
    }
}

void SetSoundBufferPan(SoundBuffer buffer, int32_t hundredthsDb) {
    Lock hold(mixer.lock);
    if (MixerVoice* voice = Find(buffer)) {
        voice->pan = std::clamp(hundredthsDb, -MaxPan, MaxPan);
        UpdateGains(*voice);
    }
}

void SetSoundBufferGroup(SoundBuffer buffer, SoundGroup group) {
    Lock hold(mixer.lock);
    MixerVoice* voice = Find(buffer);
    if (voice && group >= 0 && group < SoundGroupCount) {
        voice->group = group;
        UpdateGains(*voice);
    }
}

// This flag is separate from the group's volume and leaves the voices' gains untouched.
void SetSoundGroupHeard(SoundGroup group, bool heard) {
    Lock hold(mixer.lock);
    if (group >= 0 && group < SoundGroupCount) mixer.groupHeard[group] = heard;
}

void SetSoundGroupVolume(SoundGroup group, int32_t hundredthsDb) {
    Lock hold(mixer.lock);
    if (group < 0 || group >= SoundGroupCount) return;
    // The group volume is baked into each voice's gains, so the voices in use in this group are
    // recomputed at once.
    mixer.groupVolume[group] = std::clamp(hundredthsDb, MinVolume, 0);
    for (MixerVoice& voice : mixer.voices)
        if (voice.inUse && voice.group == group) UpdateGains(voice);
}

int32_t SoundGroupVolume(SoundGroup group) {
    Lock hold(mixer.lock);
    // An unknown group reads as 0, the same as full volume.
    return group >= 0 && group < SoundGroupCount ? mixer.groupVolume[group] : 0;
}

bool IsSoundGroupHeard(SoundGroup group) {
    Lock hold(mixer.lock);
    return group >= 0 && group < SoundGroupCount && mixer.groupHeard[group];
}

SoundBufferStatus GetSoundBufferStatus(SoundBuffer buffer) {
    Lock hold(mixer.lock);
    const MixerVoice* voice = Find(buffer);
    if (!voice) return {};
    // Looping is reported only while the buffer plays, and the fraction of the position is
    // dropped, leaving whole source frames.
    return {voice->playing, voice->playing && voice->looping,
            static_cast<uint32_t>(voice->position >> PhaseBits)};
}
