#include "sound/wave_file.h"

// Placeholder until the sound module lands.
int ReadWave(const unsigned char*, size_t, WaveData*) { return 0; }
int ReadFixedLayoutWave(const unsigned char*, size_t, WaveData*) { return 0; }
