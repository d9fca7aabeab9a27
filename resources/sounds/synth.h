#pragma once
// Small offline synthesis kit for the built-in sounds: a seeded noise source,
// oscillators, envelopes and filters over float sample buffers at 22050 Hz.
// Everything is deterministic, so the same sources always give the same bytes.
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int Rate = 22050;

// The level every generated sound is made to, against full scale: the song's
// waveforms and drums and every effect alike, so that the music with the
// loudest effect on top of it, or with the two sounds of a save, stays below
// full scale while their balance is kept (-6.5 dB).
inline constexpr float MixLevel = 0.473f;
inline constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Samples in a stretch of seconds, rounded to the nearest sample.
int SampleCount(double seconds);

// xorshift32: our own generator, so no library's sequence decides the sound.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    float White();  // uniform in [-1, 1)

  private:
    uint32_t state_;
};

// Attack-decay envelope: rises linearly over attack seconds, then falls
// exponentially with the time constant decay seconds.
float AttackDecay(double t, double attack, double decay);

// Linear fade to zero over the last fade seconds of a stretch of length seconds.
float FadeOut(double t, double length, double fade);

// Two-pole resonant band-pass (constant peak gain), coefficients per sample so
// the centre may sweep.
class BandPass {
  public:
    float Step(float in, double centreHz, double q);

  private:
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass and high-pass.
class OnePole {
  public:
    float LowPass(float in, double cutoffHz);
    float HighPass(float in, double cutoffHz);

  private:
    double low_ = 0;
};

// A band-limited sawtooth or square by summing harmonics below maxHz; phase
// is the running phase in cycles.
float BandSaw(double phase, double freqHz, double maxHz);
float BandSquare(double phase, double freqHz, double maxHz);

// Adds src into dst starting at sample offset, scaled by gain.
void MixInto(Samples& dst, const Samples& src, int offset, float gain);

// Scales the buffer so its highest absolute sample is peak.
void Normalise(Samples& s, float peak);

// Divides out the level of the samples from `from` on (their RMS over a
// centred window of windowSeconds), so that an envelope put on afterwards is
// the level heard; quieter stretches than `floor` of the loudest are raised
// no further than that.
void FlattenLevel(Samples& s, int from, double windowSeconds, float floor);

}  // namespace synth
