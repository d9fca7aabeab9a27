#pragma once
// The mixer's pool and clock, shared by the buffer operations (mixer.cpp) and
// the mixing core (mixer_mix.cpp). Nothing outside sound/ includes this.
#include <cstdint>
#include <mutex>
#include <vector>

#include "sound/mixer_pool.h"

// Positions and steps are 32.32 fixed point in frames of the buffer: exact
// wraps, no drift, and a step that stays put between rate changes.
inline constexpr int PhaseBits = 32;

struct MixerVoice {
    bool inUse;
    bool playing;
    bool looping;
    int channels;
    uint32_t frames;
    std::vector<float> samples;  // interleaved, already in [-1, 1)
    uint32_t ownRate;            // the rate of the bytes it was made from
    uint32_t frequency;          // samples per second
    uint64_t step;               // buffer frames per output frame
    uint64_t position;
    int32_t volume;
    int32_t pan;
    float leftGain;
    float rightGain;
    int group;  // a SoundGroup
};

struct MixerState {
    // Recursive so that the click, which runs under the lock, can call the
    // buffer operations.
    std::recursive_mutex lock;
    int rate = 48000;
    MixerVoice voices[SoundBufferCount];
    uint64_t framesMixed = 0;
    void (*click)() = nullptr;
    uint32_t clickPeriodMs = 0;
    uint64_t clickArmedAt = 0;
    uint64_t clicksRun = 0;
    uint64_t nextClickAt = 0;
    bool groupHeard[SoundGroupCount] = {true, true};
    int32_t groupVolume[SoundGroupCount] = {0, 0};  // hundredths of a decibel
};
extern MixerState mixer;

uint64_t StepFor(uint32_t frequency, int rate);
