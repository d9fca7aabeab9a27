#include "resources/sounds/wavetable.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr int MaxHarmonic = 48;

// A waveform as harmonic amplitudes (index 1 is the fundamental) of sines and
// of cosines.
struct Spectrum {
    double amp[MaxHarmonic + 1] = {};
    double cosAmp[MaxHarmonic + 1] = {};
};

using Cycle = std::array<double, WaveformLength>;

Cycle FromSpectrum(const Spectrum& s) {
    Cycle c{};
    for (int i = 0; i < WaveformLength; ++i) {
        double x = 2 * Pi * i / WaveformLength;
        for (int n = 1; n <= MaxHarmonic; ++n)
            c[i] += s.amp[n] * std::sin(n * x) + s.cosAmp[n] * std::cos(n * x);
    }
    return c;
}

// Harmonics 1..limit falling as 1/n^slope; evenGain scales the even ones.
Spectrum Rolloff(double slope, int limit, double evenGain) {
    Spectrum s;
    for (int n = 1; n <= std::min(limit, MaxHarmonic); ++n)
        s.amp[n] = std::pow(n, -slope) * (n % 2 == 0 ? evenGain : 1.0);
    return s;
}

Spectrum SoftFlute(int w) {  // 0-9
    Spectrum s;
    s.amp[1] = 1;
    const double second[] = {0, 0.3, 0, 0.15, 0.5, 0.35, 0.2, 0.08, 0.25, 0.45};
    const double third[] = {0, 0, 0.2, 0.1, 0.25, 0.12, 0.3, 0.04, 0.15, 0.05};
    s.amp[2] = second[w];
    s.amp[3] = third[w];
    s.amp[4] = w >= 8 ? 0.1 : 0;
    return s;
}

Spectrum Organ(int w) {  // 10-29: drawbar registrations of harmonics 1, 2, 3, 4, 6, 8
    static const int Drawbars[20][6] = {
        {8, 8, 0, 0, 0, 0}, {8, 0, 8, 0, 0, 0}, {8, 4, 4, 0, 0, 0}, {8, 8, 8, 0, 0, 0},
        {8, 0, 6, 0, 4, 0}, {8, 6, 0, 4, 0, 2}, {8, 8, 6, 4, 0, 0}, {6, 8, 0, 6, 0, 4},
        {8, 3, 8, 0, 3, 0}, {8, 8, 8, 8, 0, 0}, {8, 5, 3, 6, 2, 4}, {8, 0, 4, 0, 4, 4},
        {5, 8, 8, 0, 0, 3}, {8, 6, 5, 4, 3, 2}, {8, 8, 0, 8, 0, 8}, {4, 8, 4, 8, 4, 8},
        {8, 2, 6, 2, 6, 2}, {8, 4, 0, 6, 6, 0}, {8, 7, 6, 5, 4, 3}, {6, 8, 8, 8, 6, 6},
    };
    const int footages[6] = {1, 2, 3, 4, 6, 8};
    Spectrum s;
    for (int b = 0; b < 6; ++b) s.amp[footages[b]] = Drawbars[w - 10][b] / 8.0;
    return s;
}

Spectrum SawReed(int w) {  // 30-49: saws getting brighter, then reeds with quieter evens
    int k = w - 30;
    if (k < 10) return Rolloff(2.0 - k * 0.1, 8 + k * 2, 1.0);
    return Rolloff(1.6 - (k - 10) * 0.045, k, 0.45);  // 47: slope 1.29, 17 harmonics
}

Spectrum Pulse(int w) {  // 50-69: duty from one half down to one sixteenth
    double duty = 0.5 - (w - 50) * (0.5 - 1.0 / 16) / 19;
    Spectrum s;
    for (int n = 1; n <= 24; ++n)
        s.cosAmp[n] = std::sin(Pi * n * duty) / n;  // a pulse centred on 0
    return s;
}

Spectrum Hollow(int w) {  // 70-79: odd harmonics only, from triangle-like to square-like
    return Rolloff(2.0 - (w - 70) * 0.1, 9 + (w - 70) * 2, 0.0);
}

Spectrum Vowel(int w) {  // 80-89: harmonics weighted by two formant bumps
    const double f1[] = {2.2, 1.6, 1.2, 3.0, 2.6, 1.4, 1.8, 2.0, 3.4, 1.3};
    const double f2[] = {4.5, 3.2, 8.5, 5.2, 7.0, 10.0, 6.0, 3.8, 9.0, 5.5};
    Spectrum s;
    int k = w - 80;
    for (int n = 1; n <= 16; ++n) {
        double a = std::exp(-std::pow((n - f1[k]) / 1.2, 2)) +
                   0.5 * std::exp(-std::pow((n - f2[k]) / 1.8, 2));
        s.amp[n] = a + 0.05 / n;
    }
    return s;
}

Cycle Bright(int w) {  // 90-99
    Cycle c{};
    int k = w - 90;
    if (k == 2) return FromSpectrum(Rolloff(1.6, 24, 1.0));   // the round bass
    if (k == 9) return FromSpectrum(Rolloff(1.3, 21, 0.15));  // the soft square
    // Periodic FM tones: integer ratios keep one cycle in the table.
    const int ratio[] = {2, 3, 0, 1, 4, 5, 2, 3, 7, 0};
    const double index[] = {1.2, 0.9, 0, 2.0, 0.8, 0.6, 2.5, 1.8, 0.5, 0};
    for (int i = 0; i < WaveformLength; ++i) {
        double x = 2 * Pi * i / WaveformLength;
        c[i] = std::sin(x + index[k] * std::sin(ratio[k] * x));
    }
    return c;
}

Cycle MakeCycle(int w) {
    if (w < 10) return FromSpectrum(SoftFlute(w));
    if (w < 30) return FromSpectrum(Organ(w));
    if (w < 50) return FromSpectrum(SawReed(w));
    if (w < 70) return FromSpectrum(Pulse(w));
    if (w < 80) return FromSpectrum(Hollow(w));
    if (w < 90) return FromSpectrum(Vowel(w));
    return Bright(w);
}
}  // namespace

Waveform MakeWaveform(int w) {
    Cycle c = MakeCycle(w);
    double mean = 0;
    for (double v : c) mean += v / WaveformLength;
    double peak = 0;
    for (double& v : c) {
        v -= mean;
        peak = std::max(peak, std::fabs(v));
    }
    Waveform out{};
    int sum = 0;
    for (int i = 0; i < WaveformLength; ++i) {
        out[i] = static_cast<int8_t>(std::lround(c[i] * WaveformPeak / peak));
        sum += out[i];
    }
    // Rounding can leave the sum a few steps off zero: nudge the samples
    // nearest the middle, where a step changes the shape least.
    for (int i = 0; sum != 0 && i < 4 * WaveformLength; ++i) {
        int j = (i * 97) % WaveformLength;  // spread the nudges over the cycle
        if (std::abs(out[j]) > WaveformPeak - 7) continue;
        int step = sum > 0 ? -1 : 1;
        out[j] = static_cast<int8_t>(out[j] + step);
        sum += step;
    }
    return out;
}

std::vector<uint8_t> MakeWaveTable() {
    std::vector<uint8_t> table;
    table.reserve(WaveformCount * WaveformLength);
    for (int w = 0; w < WaveformCount; ++w) {
        Waveform f = MakeWaveform(w);
        for (int8_t v : f) table.push_back(static_cast<uint8_t>(v));
    }
    return table;
}

}  // namespace synth
