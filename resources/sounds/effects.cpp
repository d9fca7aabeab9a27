#include "resources/sounds/effects.h"

#include <algorithm>
#include <cmath>

#include "resources/sounds/voice.h"

namespace synth {
namespace {
// Concert pitches (A4 = 440 Hz), all in the song's key of E major.
constexpr double E5 = 659.26, Gs5 = 830.61, B5 = 987.77, E6 = 1318.51;
constexpr double Gs6 = 1661.22, B6 = 1975.53, B4 = 493.88, E4 = 329.63;
constexpr double Gs3 = 207.65, B3 = 246.94, Cs4 = 277.18;

// A bell-like chime note: a sine with a little of its octave and twelfth.
float Chime(double t, double hz, double decay) {
    double w = 2 * Pi * hz * t;
    float tone = static_cast<float>(std::sin(w) + 0.3 * std::sin(2 * w) + 0.12 * std::sin(3 * w));
    return tone * AttackDecay(t, 0.004, decay);
}

// A brassy note: a band-limited sawtooth whose brightness opens after the onset.
struct Brass {
    OnePole tone;
    double phase = 0;
    float Step(double t, double hz) {
        phase += hz * (1 + 0.006 * std::sin(2 * Pi * 5.5 * t)) / Rate;
        double open = 900 + 3200 * (1 - std::exp(-t / 0.04));
        return tone.LowPass(BandSaw(phase, hz, 9000), open);
    }
};

// Every effect is finished to its own peak within the shared mix level.
Samples Finish(Samples s, float peak) {
    Normalise(s, peak * MixLevel);
    return s;
}

// A short noise burst, band-passed: the release of a stop consonant.
void Burst(Samples& s, double at, double centreHz, double gain, uint32_t seed) {
    Noise noise(seed);
    BandPass band;
    for (int i = 0; i < SampleCount(0.03); ++i) {
        double t = static_cast<double>(i) / Rate;
        size_t j = SampleCount(at) + i;
        if (j < s.size())
            s[j] += band.Step(noise.White(), centreHz, 1.5) * gain * AttackDecay(t, 0.002, 0.007);
    }
}
}  // namespace

int EvenSampleCount(double seconds) {
    return SampleCount(seconds) / 2 * 2;
}

Samples MakeGo(int n) {
    // "Go!": a soft g, then an eager sung "oh" sliding up onto E4. It tells
    // the player to act now, so it is at full voice at once: the voice is
    // levelled and given a quick attack, not the swell its formants would
    // give it as they settle.
    const double voiceAt = 0.006, voiceLength = 0.445;
    const Syllable go[] = {{voiceAt, voiceLength, VowelO, VowelU, Cs4, E4, 0.3}};
    Samples s = Sing(go, 1, static_cast<double>(n) / Rate, 11);
    FlattenLevel(s, SampleCount(voiceAt), 0.02, 0.05f);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate - voiceAt;
        // A touch of saturation rounds the glottal peaks, so the call is as
        // loud as it was below the same peak.
        s[i] = static_cast<float>(std::tanh(0.5 * s[i]) / 0.5) * AttackDecay(t, 0.01, 2.0) *
               FadeOut(t, voiceLength, 0.12);
    }
    Burst(s, 0.0, 1400, 1.2f, 12);
    return Finish(s, 0.83f);
}

Samples MakeReady(int n) {
    // "Rea-dy": the r glides into "eh" on B3, a d, then "ee" rising to E4.
    const Syllable ready[] = {{0.0, 0.34, VowelR, VowelE, Gs3, B3, 0.1},
                              {0.37, 0.43, VowelE, VowelI, B3, E4, 0.06}};
    Samples s = Sing(ready, 2, static_cast<double>(n) / Rate, 21);
    Burst(s, 0.355, 3200, 0.25f, 22);
    return Finish(s, 0.86f);
}

Samples MakeTobble(int n) {
    // The title jingle: the song's opening figure, B G# B and a ringing E,
    // an octave up, with a soft echo.
    Samples s(n, 0.0f);
    const struct {
        double start, hz, decay, gain;
    } notes[] = {{0.0, B5, 0.05, 0.75},  {0.075, Gs5, 0.05, 0.7}, {0.15, B5, 0.05, 0.75},
                 {0.225, E6, 0.15, 1.0}, {0.225, B5, 0.13, 0.45}, {0.225, Gs6, 0.09, 0.25}};
    for (const auto& note : notes) {
        for (int i = SampleCount(note.start); i < n; ++i) {
            double t = static_cast<double>(i) / Rate - note.start;
            s[i] += static_cast<float>(note.gain) * Chime(t, note.hz, note.decay);
        }
    }
    int echo = SampleCount(0.11);
    for (int i = n - 1; i >= echo; --i) s[i] += 0.3f * s[i - echo];
    for (int i = 0; i < n; ++i)
        s[i] *= FadeOut(static_cast<double>(i) / Rate, n / double(Rate), 0.05);
    return Finish(s, 0.85f);
}

Samples MakeShot(int n) {
    // A dart thrown: an airy whoosh falling from 5 kHz to 1.5 kHz, with a faint zip.
    Samples s(n, 0.0f);
    Noise noise(31);
    BandPass air;
    double length = static_cast<double>(n) / Rate, zip = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double centre = 5000 * std::pow(0.3, t / length);
        zip += 2000 * std::pow(0.45, t / length) / Rate;  // a thin falling whistle under the air
        float whistle = 0.25f * static_cast<float>(std::sin(2 * Pi * zip));
        s[i] = (air.Step(noise.White(), centre, 2.2) + whistle) * AttackDecay(t, 0.008, 0.025) *
               FadeOut(t, length, 0.01);
    }
    return Finish(s, 0.6f);
}

Samples MakeHit(int n) {
    // The dart strikes the seal: a dull thud, a wobbling "boing" falling away
    // and the drops it sheds.
    Samples s(n, 0.0f);
    Noise noise(41);
    OnePole click;
    double phaseThud = 0, phaseBoing = 0, length = static_cast<double>(n) / Rate;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        phaseThud += (70 + 130 * std::exp(-t / 0.02)) / Rate;
        double boing = (620 - 280 * t / length) * (1 + 0.06 * std::sin(2 * Pi * 17 * t));
        phaseBoing += boing / Rate;
        float thud = static_cast<float>(std::sin(2 * Pi * phaseThud)) * AttackDecay(t, 0.002, 0.05);
        float ring = (static_cast<float>(std::sin(2 * Pi * phaseBoing)) +
                      0.25f * static_cast<float>(std::sin(4 * Pi * phaseBoing))) *
                     AttackDecay(t - 0.015, 0.01, 0.07);
        float tap = click.LowPass(noise.White(), 3000) * AttackDecay(t, 0.001, 0.006);
        s[i] = (thud + 0.55f * ring + 1.5f * tap) * FadeOut(t, length, 0.03);
    }
    // The drops it sheds: three little rising bloops.
    const double drops[][2] = {{0.07, 900}, {0.11, 1250}, {0.15, 1050}};
    for (const auto& drop : drops) {
        double phase = 0;
        for (int i = SampleCount(drop[0]); i < std::min(n, SampleCount(drop[0] + 0.03)); ++i) {
            double t = static_cast<double>(i) / Rate - drop[0];
            phase += drop[1] * (1 + 25 * t) / Rate;
            s[i] +=
                0.3f * static_cast<float>(std::sin(2 * Pi * phase)) * AttackDecay(t, 0.002, 0.008);
        }
    }
    return Finish(s, 0.8f);
}

Samples MakeOut(int n) {
    // A seal lost: a wobbling slide whistle falling an octave and a half.
    Samples s(n, 0.0f);
    double phase = 0, length = static_cast<double>(n) / Rate;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double hz = B5 * std::pow(0.35, t / length) *
                    (1 + 0.03 * std::sin(2 * Pi * 11 * t));  // a sad wobble
        phase += hz / Rate;
        double w = 2 * Pi * phase;
        float tone = static_cast<float>(std::sin(w) + 0.2 * std::sin(3 * w) / 3);
        s[i] = tone * AttackDecay(t, 0.01, 0.25) * FadeOut(t, length, 0.05);
    }
    return Finish(s, 0.75f);
}

Samples MakeNew(int n) {
    // The new-best fanfare: a brass triplet up to a held E major chord.
    Samples s(n, 0.0f);
    const struct {
        double start, end, hz, gain;
    } notes[] = {{0.00, 0.10, B4, 0.8}, {0.10, 0.20, E5, 0.8},  {0.20, 0.30, Gs5, 0.8},
                 {0.30, 0.82, B5, 0.9}, {0.30, 0.82, Gs5, 0.5}, {0.30, 0.82, E5, 0.5},
                 {0.30, 0.82, E4, 0.45}};
    for (const auto& note : notes) {
        Brass brass;
        double len = note.end - note.start;
        for (int i = SampleCount(note.start); i < std::min(n, SampleCount(note.end)); ++i) {
            double t = static_cast<double>(i) / Rate - note.start;
            float env = AttackDecay(t, 0.012, len > 0.2 ? 0.9 : 0.25) * FadeOut(t, len, 0.03);
            s[i] += static_cast<float>(note.gain) * brass.Step(t, note.hz) * env;
        }
    }
    for (int i = SampleCount(0.3); i < n; ++i) {  // a sparkle on top of the chord
        double t = static_cast<double>(i) / Rate - 0.3;
        s[i] += 0.25f * Chime(t, B6, 0.12) + 0.2f * Chime(t - 0.12, E6 * 2, 0.12);
    }
    return Finish(s, 0.85f);
}

Samples MakeSafe(int n) {
    // The seal saved: a quick rising two-note chime, B5 then E6.
    Samples s(n, 0.0f);
    double length = static_cast<double>(n) / Rate;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        float a = Chime(t, B5, 0.05);
        float b = t >= 0.06 ? Chime(t - 0.06, E6, 0.08) + 0.35f * Chime(t - 0.06, Gs6, 0.05) : 0;
        s[i] = (0.7f * a + b) * FadeOut(t, length, 0.03);
    }
    return Finish(s, 0.8f);
}

Samples MakeCount(int n) {
    // One tick of the rolling score: a short soft blip that can repeat quickly.
    Samples s(n, 0.0f);
    double length = static_cast<double>(n) / Rate;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        s[i] = static_cast<float>(std::sin(2 * Pi * 1760 * t)) * AttackDecay(t, 0.002, 0.012) *
               FadeOut(t, length, 0.01);
    }
    return Finish(s, 0.45f);
}

}  // namespace synth
