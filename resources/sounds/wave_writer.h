#pragma once
// Writes a sound as the game's RIFF WAVE layout: PCM, mono, 8 bits, 22050
// samples per second, an 18-byte "fmt " chunk, a 4-byte "fact" chunk with the
// sample count, then "data" (its size at offset 54, the samples from 58).
#include <cstdint>
#include <string>
#include <vector>

#include "resources/sounds/synth.h"

namespace synth {

// Float samples in [-1, 1] to unsigned 8-bit (128 is silence), clamped.
std::vector<uint8_t> ToUnsigned8(const Samples& s);

std::vector<uint8_t> WaveFileBytes(const std::vector<uint8_t>& samples);

// False when the file cannot be written.
bool WriteWaveFile(const std::string& path, const Samples& s);

}  // namespace synth
