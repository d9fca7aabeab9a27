#include "resources/sounds/voice.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
double Lerp(double a, double b, double k) {
    return a + (b - a) * k;
}

// The vocal source: a band-limited sawtooth with a little breath noise.
float Source(double phase, double hz, Noise& noise) {
    return BandSaw(phase, hz, 5000) * 0.9f + noise.White() * 0.06f;
}
}  // namespace

Samples Sing(const Syllable* syllables, int count, double seconds, uint32_t seed) {
    Samples out(SampleCount(seconds), 0.0f);
    Noise noise(seed);
    for (int s = 0; s < count; ++s) {
        const Syllable& y = syllables[s];
        BandPass b1, b2, b3;
        double phase = 0;
        int first = SampleCount(y.start);
        int n = SampleCount(y.length);
        for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
            double t = static_cast<double>(i) / kRate;
            double k = std::min(1.0, t / y.glide);
            k = k * k * (3 - 2 * k);  // smooth glide between the vowels
            double along = t / y.length;
            double hz = Lerp(y.startHz, y.endHz, along) * (1 + 0.012 * std::sin(2 * kPi * 6 * t));
            phase += hz / kRate;
            float src = Source(phase, hz, noise);
            double f1 = Lerp(y.a.f1, y.b.f1, k), f2 = Lerp(y.a.f2, y.b.f2, k);
            double f3 = Lerp(y.a.f3, y.b.f3, k);
            float v =
                b1.Step(src, f1, 5) + 0.55f * b2.Step(src, f2, 8) + 0.3f * b3.Step(src, f3, 10);
            float env = AttackDecay(t, 0.015, 10.0) * FadeOut(t, y.length, 0.09);
            out[first + i] += v * env;
        }
    }
    return out;
}

}  // namespace synth
