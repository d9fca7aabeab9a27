#pragma once
// tobble-render: plays one sound through the game's mixer into a WAV file
// (16-bit stereo), so that anyone can listen to what the mixer makes of it.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/wave_file.h"

struct RenderRequest {
    std::string resource;  // a "WAVE" resource of the table in use, or
    std::string input;     // a WAVE file
    std::string output;
    uint32_t frequency = 0;  // samples per second; 0 keeps the sound's own rate
    int32_t volume = 0;      // hundredths of a dB
    int32_t pan = 0;         // hundredths of a dB, negative left
    int outputRate = 48000;
    double loopSeconds = 0;  // 0 plays once to the end; else loops this long
    bool list = false;       // list the table's WAVE resources instead
};

// Fills request from the arguments (argv[0] is the program); false with a
// message in error when they do not make a request.
bool ParseRenderArgs(int argc, const char* const* argv, RenderRequest* request, std::string* error);

// Interleaved stereo float of the sound played as asked.
std::vector<float> RenderSound(const WaveData& wave, const RenderRequest& request);

// A RIFF WAVE file of PCM samples: a 16-byte format chunk and the data, or,
// in the game's layout, an 18-byte format chunk, a "fact" chunk and the data.
std::vector<unsigned char> WaveFileBytes(const PcmFormat& format,
                                         const std::vector<unsigned char>& samples,
                                         bool gameLayout);
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

// 16-bit stereo PCM in a plain RIFF WAVE file. False when it cannot be written.
bool WriteStereoWave(const std::string& path, const std::vector<float>& stereo, int rate);

// The whole tool on the resource table in use: 0 on success, 1 on an error
// (reported on standard error), 2 for a usage error.
int RunRender(int argc, const char* const* argv);

extern const char* const RenderUsage;
