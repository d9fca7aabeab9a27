#pragma once
// Files the song tool reads and writes: whole files as bytes, the fixed WAVE
// layout the drum voices read, and 16-bit stereo WAVE output.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/mixer.h"

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes);
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

// "RIFF" header, an 18-byte "fmt " chunk, a "fact" chunk and the "data" chunk,
// so that the samples start at byte 58.
std::vector<unsigned char> FixedLayoutWave(const PcmFormat& format, const unsigned char* samples,
                                           size_t size);

// A canonical 44-byte-header PCM file, 16 bits, two channels.
std::vector<unsigned char> Stereo16Wave(int rate, const std::vector<int16_t>& interleaved);
