#pragma once
// Reading RIFF WAVE data: the sound effects walk the chunks, the drum samples
// use the fixed layout. Every length is checked against the bytes there are.
#include <cstddef>
#include <cstdint>

#include "sound/mixer.h"

struct WaveData {
    PcmFormat format;
    const unsigned char* samples;  // points into the bytes read
    size_t sampleBytes;
};

// Walks the chunks to the first "data" chunk. 1 on success, 0 for anything malformed.
int ReadWave(const unsigned char* bytes, size_t size, WaveData* out);
// The fixed layout: format at 20, data size at 54, samples from 58. 1 on success.
int ReadFixedLayoutWave(const unsigned char* bytes, size_t size, WaveData* out);
