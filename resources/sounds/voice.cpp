#include "resources/sounds/voice.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
double Lerp(double a, double b, double k) {
    return a + (b - a) * k;
}

// Pitch of a syllable: a quick scoop from startHz to endHz, as a voice slides
// onto its note, then a small fall over the last third as the word ends.
double Pitch(const Syllable& y, double t) {
    double hz = y.endHz + (y.startHz - y.endHz) * std::exp(-t / 0.05);
    double along = t / y.length;
    if (along > 0.66) hz *= 1 - 0.07 * (along - 0.66) / 0.34;
    return hz * (1 + 0.01 * std::sin(2 * Pi * 5.5 * t));  // a little vibrato
}
}  // namespace

Samples Sing(const Syllable* syllables, int count, double seconds, uint32_t seed) {
    Samples out(SampleCount(seconds), 0.0f);
    Noise noise(seed);
    for (int s = 0; s < count; ++s) {
        const Syllable& y = syllables[s];
        BandPass b1, b2, b3;
        OnePole tilt;
        double phase = 0;
        int first = SampleCount(y.start);
        int n = SampleCount(y.length);
        for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
            double t = static_cast<double>(i) / Rate;
            double k = std::min(1.0, t / y.glide);
            k = k * k * (3 - 2 * k);  // smooth glide between the vowels
            double hz = Pitch(y, t);
            phase += hz / Rate;
            // The glottal source: a band-limited saw, tilted down like a
            // voice, with a breath of noise.
            float src = tilt.LowPass(BandSaw(phase, hz, 6000), 900) * 3 + noise.White() * 0.05f;
            double f1 = Lerp(y.a.f1, y.b.f1, k), f2 = Lerp(y.a.f2, y.b.f2, k);
            double f3 = Lerp(y.a.f3, y.b.f3, k);
            float v = b1.Step(src, f1, f1 / 90) + 0.7f * b2.Step(src, f2, f2 / 110) +
                      0.45f * b3.Step(src, f3, f3 / 170);
            float env = AttackDecay(t, 0.02, 1.2) * FadeOut(t, y.length, 0.08);
            out[first + i] += v * env;
        }
    }
    return out;
}

}  // namespace synth
