#pragma once
// Measuring rendered stereo output and making PCM for the sound tests.
#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/mixer.h"

namespace sound_test {

inline constexpr double Pi = 3.14159265358979323846;

// Renders frames of interleaved stereo through the mixer.
inline std::vector<float> Render(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    MixFrames(out.data(), frames);
    return out;
}

// Root mean square of one side (0 left, 1 right).
inline double Rms(const std::vector<float>& stereo, int side) {
    double sum = 0;
    size_t n = stereo.size() / 2;
    for (size_t i = 0; i < n; ++i) sum += double(stereo[2 * i + side]) * stereo[2 * i + side];
    return std::sqrt(sum / double(n));
}

inline double Db(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Frequency of one side from its upward zero crossings, located between
// samples by linear interpolation.
inline double MeasureFrequency(const std::vector<float>& stereo, int side, int rate) {
    size_t n = stereo.size() / 2;
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < n; ++i) {
        double a = stereo[2 * (i - 1) + side], b = stereo[2 * i + side];
        if (a < 0 && b >= 0) {
            double at = double(i - 1) + a / (a - b);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * rate / (last - first);
}

// One cycle (or several) of a full-scale sine as 16-bit little-endian bytes.
inline std::vector<unsigned char> Sine16(int frames, int cycles = 1) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < frames; ++i) {
        auto s = static_cast<int16_t>(std::lround(32767 * std::sin(2 * Pi * cycles * i / frames)));
        bytes.push_back(static_cast<unsigned char>(s & 0xff));
        bytes.push_back(static_cast<unsigned char>((s >> 8) & 0xff));
    }
    return bytes;
}

inline std::vector<unsigned char> Sine8(int frames) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < frames; ++i)
        bytes.push_back(
            static_cast<unsigned char>(128 + std::lround(127 * std::sin(2 * Pi * i / frames))));
    return bytes;
}

}  // namespace sound_test
