#pragma once
// The melody voices' wave table: 100 single-cycle waveforms of 256 signed
// 8-bit samples, each with its peak at WaveformPeak and no DC offset.
#include <array>
#include <cstdint>
#include <vector>

#include "resources/sounds/synth.h"

namespace synth {

inline constexpr int WaveformCount = 100;
inline constexpr int WaveformLength = 256;
// Every waveform peaks at the shared mix level (60 of 127), so every song on
// this table leaves the effects their headroom.
inline constexpr int WaveformPeak = 60;
static_assert(WaveformPeak == static_cast<int>(127 * MixLevel + 0.5f));

using Waveform = std::array<int8_t, WaveformLength>;

// Waveform w (0-99). The palette runs from pure to bright to hollow:
//   0-9    sine and soft flutes          10-29  organ registrations
//   30-49  saws and reeds, darker to brighter (47: the lead reed)
//   50-69  pulses from square to narrow   70-79  hollow odd-harmonic tones
//   80-89  sung vowels                    90-99  basses, bells and FM tones
//   (92: the round bass, 99: the soft square of the counter-melody)
Waveform MakeWaveform(int w);

// All 100 waveforms one after another: 25600 bytes.
std::vector<uint8_t> MakeWaveTable();

}  // namespace synth
