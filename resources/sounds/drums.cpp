#include <cmath>

#include "resources/sounds/effects.h"

namespace synth {
namespace {
constexpr double BassRatio = 17700.0 / Rate;  // played slower: deeper and longer
constexpr double SnareRatio = 19300.0 / Rate;
constexpr double HatRatio = 24900.0 / Rate;  // played faster: brighter and shorter

// The metallic body of a hi-hat: six detuned square waves, high-passed, with a
// little noise; the partials are chosen to sound right at the hats' rate.
Samples Metal(int n, double decay, uint32_t seed) {
    const double partials[] = {317, 449, 571, 746, 822, 1171};
    Samples s(n, 0.0f);
    Noise noise(seed);
    OnePole high1, high2;
    double length = static_cast<double>(n) / Rate;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        float sum = 0;
        for (double p : partials) sum += std::fmod(t * p / HatRatio, 1.0) < 0.5 ? 1.0f : -1.0f;
        float raw = sum / 6 + 0.8f * noise.White();
        float v = high2.HighPass(high1.HighPass(raw, 5200), 5200);
        s[i] = v * AttackDecay(t, 0.0008, decay) * FadeOut(t, length, 0.01);
    }
    Normalise(s, 0.8f * MixLevel);
    return s;
}
}  // namespace

Samples MakeHiClose(int n) {
    return Metal(n, 0.018, 51);
}

Samples MakeHiOpen(int n) {
    return Metal(n, 0.11, 52);
}

Samples MakeBass(int n) {
    // A round kick that sweeps from about 150 Hz down to 50 Hz as played.
    Samples s(n, 0.0f);
    Noise noise(53);
    OnePole click;
    double phase = 0, length = static_cast<double>(n) / Rate;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double hz = (50 + 100 * std::exp(-t / 0.025)) / BassRatio;
        phase += hz / Rate;
        double body = std::sin(2 * Pi * phase) * AttackDecay(t, 0.001, 0.11);
        double tap = click.LowPass(noise.White(), 2500) * AttackDecay(t, 0.0005, 0.004);
        s[i] = static_cast<float>(std::tanh(1.6 * body) + 0.5 * tap) * FadeOut(t, length, 0.02);
    }
    Normalise(s, 0.88f * MixLevel);
    return s;
}

Samples MakeSnare(int n) {
    // A snappy snare: a short tuned body near 190 Hz as played, and bright noise.
    Samples s(n, 0.0f);
    Noise noise(54);
    OnePole low, high;
    double phase = 0, length = static_cast<double>(n) / Rate;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double hz = (190 + 60 * std::exp(-t / 0.01)) / SnareRatio;
        phase += hz / Rate;
        float body =
            static_cast<float>(std::sin(2 * Pi * phase) + 0.4 * std::sin(2 * Pi * 1.6 * phase)) *
            AttackDecay(t, 0.001, 0.04);
        float hiss =
            high.HighPass(low.LowPass(noise.White(), 7000), 1200) * AttackDecay(t, 0.001, 0.075);
        s[i] = (0.7f * body + 1.3f * hiss) * FadeOut(t, length, 0.02);
    }
    Normalise(s, 0.85f * MixLevel);
    return s;
}

}  // namespace synth
