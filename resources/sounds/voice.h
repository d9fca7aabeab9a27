#pragma once
// A small sung-vowel voice for the calls: a band-limited pulse source shaped
// by three formant resonators whose frequencies glide between vowel targets.
#include "resources/sounds/synth.h"

namespace synth {

struct Vowel {
    double f1, f2, f3;  // formant centres in hertz
};

inline constexpr Vowel VowelO{450, 800, 2600};
inline constexpr Vowel VowelU{330, 700, 2400};
inline constexpr Vowel VowelE{560, 1750, 2550};
inline constexpr Vowel VowelI{300, 2250, 3000};
inline constexpr Vowel VowelR{420, 1150, 1650};

// One syllable: from vowel a to vowel b over its length, pitch gliding from
// startHz to endHz, with a short onset and a release at the end.
struct Syllable {
    double start, length;  // seconds within the call
    Vowel a, b;
    double startHz, endHz;
    double glide;  // seconds the vowel takes to move from a to b
};

// Sings the syllables into a buffer of the given length.
Samples Sing(const Syllable* syllables, int count, double seconds, uint32_t seed);

}  // namespace synth
